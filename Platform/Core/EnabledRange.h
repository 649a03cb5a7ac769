#pragma once

#include "Platform/Core/EnabledList.h"

#include <cstddef>
#include <iterator>

namespace Platform {

// The enabled components of one listed type on active objects, as Scene::Enabled<T> hands them
// out: for (Collider* collider : scene.Enabled<Collider>()). Hooks may enable and disable
// components during the walk: one disabled before its turn is skipped, one enabled meanwhile waits
// for the next walk. Keep the range only for the walk.
template <class T>
class EnabledRange {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const EnabledList* list, std::size_t index, std::size_t end)
            : _list(list), _index(index), _end(end) {
            SkipBlanks();
        }
        T* operator*() const { return static_cast<T*>(_list->At(_index)); }
        Iterator& operator++() {
            ++_index;
            SkipBlanks();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        void SkipBlanks() {
            while (_index < _end && _list->At(_index) == nullptr) {
                ++_index;
            }
        }

        const EnabledList* _list = nullptr;
        std::size_t _index = 0;
        std::size_t _end = 0;
    };

    explicit EnabledRange(EnabledList* list) : _list(list), _end(list != nullptr ? list->Span() : 0) {
        if (_list != nullptr) {
            _list->BeginWalk();
        }
    }
    ~EnabledRange() {
        if (_list != nullptr) {
            _list->EndWalk();
        }
    }
    EnabledRange(const EnabledRange&) = delete;
    EnabledRange& operator=(const EnabledRange&) = delete;

    Iterator begin() const { return Iterator(_list, 0, _end); }
    Iterator end() const { return Iterator(_list, _end, _end); }
    // How many are enabled now.
    std::size_t Count() const { return _list != nullptr ? _list->Count() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    EnabledList* _list;
    std::size_t _end;
};

} // namespace Platform
