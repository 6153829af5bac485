// Small helpers for composing the catalog's message texts.
#pragma once
#include <string>
#include <string_view>

namespace k8::catalog {

// "<text>" with the double quotes the messages put around names.
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace k8::catalog
