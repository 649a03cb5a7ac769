#pragma once

#include "Platform/Core/GameError.h"

#include <optional>
#include <string>
#include <utility>

namespace Platform {

// A value, or the reason why there is none ("member TotalGold: expected a number, got string
// \"lots\""). Reading the value of a failure raises GameError with that reason.
template <class T>
class JsonResult {
public:
    static JsonResult Success(T value) { return JsonResult(std::move(value), {}); }
    static JsonResult Failure(std::string error) { return JsonResult(std::nullopt, std::move(error)); }

    bool Ok() const { return _value.has_value(); }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& { return Checked(); }
    T& Value() & { return const_cast<T&>(Checked()); }
    T&& Value() && { return std::move(const_cast<T&>(Checked())); }

    // Empty for a success.
    const std::string& Error() const { return _error; }

private:
    JsonResult(std::optional<T> value, std::string error)
        : _value(std::move(value)), _error(std::move(error)) {}

    const T& Checked() const {
        if (!_value) {
            throw GameError(_error);
        }
        return *_value;
    }

    std::optional<T> _value;
    std::string _error;
};

} // namespace Platform
