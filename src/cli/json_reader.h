// A small JSON reader for the files the command-line program reads back (saved counts).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dvp::cli {

struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;

    // The member of an object by name; nothing for another type or a missing name.
    const JsonValue* get(std::string_view name) const;
    std::string text(std::string_view name) const; // a string member, else empty
    double num(std::string_view name) const;       // a number member, else 0
    bool flag(std::string_view name) const;        // a true member
};

// Parses one JSON value filling the whole text; nothing with `error` (and its offset) when
// the text is not JSON. Nesting is limited so that a hostile file cannot exhaust the stack.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error);

} // namespace dvp::cli
