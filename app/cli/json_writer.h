// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkora::cli {

/// \brief A small streaming JSON writer: reals with 17 significant digits (so they read back bit for
/// bit), non-finite reals as null, since JSON has no infinity.
class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(double d);
    JsonWriter& value(int i);
    JsonWriter& value(long long i);
    JsonWriter& value(unsigned int i);
    JsonWriter& value(bool b);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& null();
    [[nodiscard]] const std::string& str() const { return out_; }

  private:
    void separator();
    void writeString(std::string_view s);
    std::string out_;
    std::vector<bool> first_; // per open container: no element written yet
    bool afterKey_ = false;
};

} // namespace velkora::cli
