#include "Platform/Core/CloneContext.h"

#include "Platform/Core/Ref.h"

#include <algorithm>

namespace Platform {

namespace {
thread_local CloneContext* current = nullptr;
}

RefBase::RefBase(const RefBase& other) : _life(other._life) {
    if (CloneContext* context = CloneContext::Current()) {
        context->NoteCopied(this);
    }
}

RefBase::RefBase(RefBase&& other) noexcept : _life(std::move(other._life)) {
    // A copy constructor may build a container of references that then moves them as it grows.
    if (CloneContext* context = CloneContext::Current()) {
        context->NoteCopied(this);
    }
}

RefBase::~RefBase() {
    if (CloneContext* context = CloneContext::Current()) {
        context->Forget(this);
    }
}

CloneContext::CloneContext() : _outer(current) {
    current = this;
}

CloneContext::~CloneContext() {
    if (!_finished) {
        current = _outer;
    }
}

CloneContext* CloneContext::Current() {
    return current;
}

void CloneContext::Forget(RefBase* ref) {
    // A temporary copy made while copying a component goes away before the fix-up.
    auto it = std::find(_refs.rbegin(), _refs.rend(), ref);
    if (it != _refs.rend()) {
        _refs.erase(std::next(it).base());
    }
}

void CloneContext::Finish() {
    current = _outer;
    _finished = true;
    for (RefBase* ref : _refs) {
        const Object* target = ref->Target();
        auto copy = _copies.find(target);
        if (copy != _copies.end()) {
            ref->_life = copy->second->Life();
        }
    }
    _refs.clear();
}

} // namespace Platform
