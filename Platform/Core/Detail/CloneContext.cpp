#include "Platform/Core/Detail/CloneContext.h"

#include "Platform/Core/Ref.h"

namespace Platform {

namespace {
thread_local Detail::CloneContext* current = nullptr;
}

void RefBase::NoteInCopy() {
    if (Detail::CloneContext* context = Detail::CloneContext::Current()) {
        context->Note(*this);
    }
}

RefBase::RefBase(const RefBase& other) : _life(other._life) {
    NoteInCopy();
}

// A component's own copy constructor may assign references (Target = other.Target) instead of
// constructing them; those need re-pointing just the same.
RefBase& RefBase::operator=(const RefBase& other) {
    _life = other._life;
    NoteInCopy();
    return *this;
}

RefBase::RefBase(RefBase&& other) noexcept : _life(std::move(other._life)) {
    // A copy constructor may build a container of references that then moves them as it grows.
    NoteInCopy();
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    _life = std::move(other._life);
    NoteInCopy();
    return *this;
}

RefBase::~RefBase() {
    // A temporary copy made while copying a component goes away before the fix-up.
    if (Detail::CloneContext* context = Detail::CloneContext::Current()) {
        context->Forget(*this);
    }
}

namespace Detail {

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

void CloneContext::Finish() {
    current = _outer;
    _finished = true;
    for (RefBase* ref : _refs) {
        const auto copy = _copies.find(ref->Target());
        if (copy != _copies.end()) {
            ref->_life = copy->second->Life();
        }
    }
    _refs.clear();
}

} // namespace Detail
} // namespace Platform
