// The ignore rules held to git itself: over generated trees, what git lists as untracked and
// not ignored (in a work tree where nothing is added) is what the walk with the rules keeps.
#ifndef _WIN32

#include <gtest/gtest.h>

#include "IgnoreTrees.h"
#include "TempFolder.h"

namespace {

void CompareSeeds(std::uint32_t first, std::uint32_t count, bool withDotIgnore) {
    const bool oldGit = GitBeforePrefixFix();
    for (std::uint32_t seed = first; seed < first + count; ++seed) {
        CSeededChoices choices(seed);
        const CIgnoreCase c = GenerateIgnoreCase(choices, withDotIgnore, oldGit);
        CTempFolder scratch;
        const CIgnoreListings listings = ListBothWays(c, scratch.Path());
        ASSERT_EQ(listings.engine, listings.git) << "seed " << seed << "\n"
                                                 << DescribeIgnoreCase(c);
    }
}

TEST(GitDifferentialTest, GitignoreInfoExcludeAndGlobalRulesAsGitLists) {
    CompareSeeds(1, 300, false);
}

TEST(GitDifferentialTest, DotIgnoreFilesAsRulesAfterTheGitignoreOfTheirFolder) {
    CompareSeeds(10001, 200, true);
}

}  // namespace

#endif
