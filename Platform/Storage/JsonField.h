#pragma once

#include <string_view>

namespace Platform {

// One public field of a record as JSON sees it: the member's name and the member itself.
// A record lists its fields once, in declaration order, in a static JsonFields() (see JsonRecord).
template <class Record, class Value>
struct JsonField {
    constexpr JsonField(std::string_view name, Value Record::*member) : Name(name), Member(member) {}

    std::string_view Name;
    Value Record::*Member;
};

} // namespace Platform
