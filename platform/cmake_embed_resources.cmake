# cmake -DINPUT=<file.rcc> -DOUTPUT=<file.cpp> -P cmake_embed_resources.cmake
# Writes a source file holding the bytes of a binary resource tree and registering it with the
# platform core when its module is loaded.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}.\n#include \"platform/resource_data.h\"\n\nnamespace {\n\nalignas(16) const unsigned char kResources[] = {\n${bytes}};\n\nstruct Registration {\n  Registration() { platform::RegisterModuleResources(kResources, sizeof kResources); }\n} g_registration;\n\n}  // namespace\n")
