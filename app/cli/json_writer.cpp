// SPDX-License-Identifier: MIT
#include "app/cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace velkora::cli {

// Runs before each key, value or opening bracket and decides on the comma. For {"a":1,"b":2}, key
// a finds first_ true and clears it, value 1 uses up afterKey_ and adds nothing, and key b finds
// first_ false and writes the comma. Outside any container first_ is empty and no comma is
// written.
void JsonWriter::separator() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separator();
    out_ += '{';
    // Pushed after separator(), which must still see the parent's flag; the new flag belongs to
    // the container just opened.
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // Begin and end calls must balance: pop_back on an empty vector is undefined behaviour.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separator();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    separator();
    writeString(k);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(double d) {
    // Must return before separator(), since null() calls it too; a second call after a key would
    // give "a":,null.
    if (!std::isfinite(d)) return null();
    separator();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::value(int i) {
    return value(static_cast<long long>(i));
}
JsonWriter& JsonWriter::value(unsigned int i) {
    return value(static_cast<long long>(i));
}

JsonWriter& JsonWriter::value(long long i) {
    separator();
    out_ += std::to_string(i);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    separator();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    separator();
    writeString(s);
    return *this;
}

void JsonWriter::writeString(std::string_view s) {
    out_ += '"';
    for (const char c : s) {
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\t':
            out_ += "\\t";
            break;
        case '\r':
            out_ += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                out_ += buf;
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

JsonWriter& JsonWriter::null() {
    separator();
    out_ += "null";
    return *this;
}

} // namespace velkora::cli
