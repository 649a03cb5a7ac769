/*
 * Exits with 0 if a started scene finds its object by name, else with 1.
 */
#include "Platform/Core/Scene.h"

int main() {
    Platform::Scene scene;
    scene.CreateObject("Probe");
    scene.Start();
    return scene.Find("Probe") != nullptr ? 0 : 1;
}
