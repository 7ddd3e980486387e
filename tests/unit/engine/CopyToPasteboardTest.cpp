#include <gtest/gtest.h>

#include "engine/CopyToPasteboard.h"
#include "platform/Workspace.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

class CopyToPasteboard : public SimTest {};

TEST_F(CopyToPasteboard, ReplacesTheContentsOrLeavesThemAlone) {
    sim->setPasteboardContents("before");
    const int changes = sim->pasteboardChangeCount();

    copyToPasteboard(std::nullopt);
    EXPECT_EQ(NSPasteboard::string(), "before");
    EXPECT_EQ(sim->pasteboardChangeCount(), changes);

    copyToPasteboard("a\u00e9\n");
    EXPECT_EQ(NSPasteboard::string(), "a\u00e9\n");

    copyToPasteboard("");
    EXPECT_EQ(NSPasteboard::string(), "");
}

}  // namespace
}  // namespace swisky
