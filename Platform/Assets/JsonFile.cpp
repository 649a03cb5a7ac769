#include "Platform/Assets/JsonFile.h"

#include "Platform/Assets/AssetError.h"

#include <set>
#include <vector>

namespace Platform {

namespace {

// Far deeper than any asset needs (a template nests 64 objects at most), and shallow enough that
// no recursion over the document (a dump for a message, a copy) can run out of stack.
constexpr int DeepestNesting = 256;

// nlohmann's messages start with "[json.exception.parse_error.101] ", which says nothing to a reader.
std::string WithoutExceptionId(const std::string& message) {
    if (message.starts_with("[json.exception.")) {
        const auto end = message.find("] ");
        if (end != std::string::npos) {
            return message.substr(end + 2);
        }
    }
    return message;
}

} // namespace

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& label) {
    // The member names seen so far in each object being read, innermost last.
    std::vector<std::set<std::string>> open;
    const auto checkMembers = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth > DeepestNesting) {
            throw AssetError(label + ": nested more than " + std::to_string(DeepestNesting) + " levels deep");
        }
        if (event == Event::object_start) {
            open.emplace_back();
        } else if (event == Event::object_end) {
            open.pop_back();
        } else if (event == Event::key) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!open.back().insert(key).second) {
                throw AssetError(label + ": member \"" + key + "\" is given twice in one object");
            }
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, checkMembers);
    } catch (const nlohmann::json::exception& error) {
        throw AssetError(label + ": invalid JSON: " + WithoutExceptionId(error.what()));
    }
}

} // namespace Platform
