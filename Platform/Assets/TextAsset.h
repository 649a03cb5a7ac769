#pragma once

#include "Platform/Assets/Asset.h"

#include <string>

namespace Platform {

// A ".txt" file: UTF-8 text as stored (a leading byte-order mark is dropped, line ends are kept).
class TextAsset : public Asset {
public:
    TextAsset(std::string path, std::string text) : Asset(std::move(path)), _text(std::move(text)) {}

    const std::string& Text() const { return _text; }
    std::string KindName() const override { return "text asset"; }

private:
    std::string _text;
};

} // namespace Platform
