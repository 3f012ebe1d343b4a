#pragma once

#include "FakeBusy.h"
#include "FakeClipboard.h"
#include "FakeClock.h"
#include "FakeFileDialog.h"
#include "FakeFolderChooser.h"
#include "FakeMessageBox.h"
#include "FakePing.h"
#include "FakeRandom.h"
#include "FakeShellActions.h"
#include "FakeTray.h"
#include "platform/Platform.h"

namespace quillnest::test {

// One fake of each desktop seam, wired into a Platform for the code under test.
struct FakePlatform
{
    FakeMessageBox messageBox;
    FakeFileDialog fileDialog;
    FakeFolderChooser folderChooser;
    FakeShellActions shell;
    FakePing ping;
    FakeClipboard clipboard;
    FakeTray tray;
    FakeClock clock;
    FakeRandom random;
    FakeBusy busy;

    Platform platform()
    {
        return Platform{&messageBox, &fileDialog, &folderChooser, &shell,  &ping,
                        &clipboard,  &tray,       &clock,         &random, &busy};
    }
};

} // namespace quillnest::test
