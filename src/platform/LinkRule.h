#pragma once

namespace tovrin::platform {

// How a file whose name is a symbolic link is replaced.
enum class LinkRule {
    // Outputs, marks and bookmarks in a batch or data folder: a link to a file of the same folder
    // is replaced through; a link that leads out of its folder is itself replaced by a plain file
    // (the file it led to stays as it was), so a folder from elsewhere cannot make us write there.
    StayInFolder,
    // The user's own program folder and settings: the link stays and its target gets the new file,
    // wherever it lies.
    Follow,
};

} // namespace tovrin::platform
