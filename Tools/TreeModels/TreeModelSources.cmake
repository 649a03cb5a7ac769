# The tree model generator without its main: the generator program and the ladder's test both build
# it, so that the test can see that the committed models are what the generator makes.
set(GROVE_TREE_MODEL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BoardView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeAssetFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeLadder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeMaterial.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeSketch.cpp)
