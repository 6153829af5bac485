// Needs a function that no library defines, so loading it with immediate binding fails.
extern "C" int K8BROKEN_NOWHERE();
extern "C" __attribute__((visibility("default"))) int K8BROKEN_CALL() { return K8BROKEN_NOWHERE(); }
