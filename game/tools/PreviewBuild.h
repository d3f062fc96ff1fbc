#pragma once

#include <string>
#include <vector>

namespace game {

// What a headless run of the level preview tool reads and writes.
struct PreviewBuildOptions {
    // Assets root that holds Levels/Relax/level_<n>.json.
    std::string Levels;
    // Folder the pictures go to (the level-preview bundle).
    std::string Out;
    // The run's record; "<Out>/../previewgen_manifest.json" when empty.
    std::string Manifest;
    // First level id to render, and the side of the pictures in pixels.
    int Start = 1000;
    int Size = 128;
    // Draw every picture even when the record says they are current.
    bool Force = false;
};

struct PreviewBuildResult {
    // False when the tool refused to run or a picture could not be written (logged).
    bool Ok = false;
    // Nothing was drawn: the level files, the settings and the drawing are those of the last run, whose pictures
    // are all there.
    bool UpToDate = false;
    int Written = 0;
    // Level ids without a level file.
    std::vector<int> Skipped;
    std::vector<int> Failed;
};

// Runs the Capture tool without a window in an engine of its own, stepping game time until it has drawn every
// level from Start on, and records what it drew. Before drawing it compares a stamp of the level files, the
// settings and one reference picture (which changes with the drawing itself) with the record of the last run, so
// an unchanged level set is not drawn again. Pictures ("preview_<n>.png") in the folder that the run did not draw
// or keep are removed, so the folder holds exactly the pictures of the level set. The screen, the resource roots and the data folder are set for the
// run and restored afterwards. No engine may be running.
PreviewBuildResult RunPreviewBuild(const PreviewBuildOptions& options);

} // namespace game
