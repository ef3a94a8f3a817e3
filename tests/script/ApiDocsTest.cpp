// The script reference stays in step with the function table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/ScriptFunction.h"
#include "script/ScriptFunctionDocs.h"

namespace {
TEST(ApiDocs, EveryFunctionIsDocumentedInRegistrationOrder) {
    const auto order = scriptFunctionOrder();
    const auto docs = scriptFunctionDocs();
    // The sizes must match before the loop runs, because it indexes docs by order's length.
    ASSERT_EQ(docs.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_STREQ(docs[i].name, order[i]) << i;
}

TEST(ApiDocs, CheckedInReferenceIsUpToDate) {
    // Binary mode keeps line endings untouched, so the comparison is byte for byte. A file that
    // cannot be opened leaves the text empty.
    std::ifstream file(ZEM_SOURCE_DIR "/docs/api.md", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), apiReferenceMarkdown()) << "regenerate with: build/zemdoc docs/api.md";
}
}  // namespace
