#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>

namespace Platform {
class ComponentRegistry;
class GameObject;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Platform

class TreeComp;

// The gold label of a tree object: every few seconds it shows the tree's production per 2.5 s
// above the tree, climbs and fades out, and the coin of the tree's slot sounds. Decoration only:
// the gold itself is credited by Gold.
//
// The label is the tree object's child "InGameText(Clone)" (the copy of the tree's gold-label
// template), which holds the object's only text and only image.
class GoldComp : public Platform::ComponentOf<GoldComp> {
public:
    static constexpr const char* LabelName = "InGameText(Clone)";
    // One pop: 100 frames. The label holds full opacity for its first HoldFrames, so that it is
    // read, then fades to 0.01; it eases up by PopRise in all, less than the next row stands above
    // it on screen, so a full board's labels neither cover each other nor leave the board.
    static constexpr int PopSteps = 100;
    static constexpr int HoldFrames = 40;
    static constexpr float PopRise = 0.2f;

    // The fade step (100 opaque .. 1 nearly gone) and the height above the resting place of the
    // pop's frame `frame` (0 .. PopSteps - 1).
    static int FadeStepAt(int frame);
    static float RiseAt(int frame);

    // The label's resting place above the tree.
    const glm::vec3& Offset() const { return _offset; }

    // Makes "GoldComp" known to the templates; it has no fields to set.
    static void Register(Platform::ComponentRegistry& registry);

    // The colour maps start empty again (they live for the process otherwise).
    static void ResetForTests();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeWidgets();
    void HideLabel();
    Platform::Routine FadeOut();
    void ShowPopStep(int step, float rise);
    glm::vec4 GetGoldTextColor(int val);
    glm::vec4 GetGoldImColor(int val);

    Platform::Ref<TreeComp> _treeComp;
    Platform::Ref<Platform::Ui::Text> _goldText;
    Platform::Ref<Platform::Ui::Image> _goldImage;
    Platform::Ref<Platform::GameObject> _parentTrans;
    // Low enough that a far row's label at the top of its pop still stands on the island.
    glm::vec3 _offset{0.0f, 0.45f, 0.0f};

    // Fade step (1..100) -> colour; filled on demand and shared by every label.
    static inline std::map<int, glm::vec4> GoldTextColDict;
    static inline std::map<int, glm::vec4> GoldImColDict;
};
