// The XML reader: tree shape, element texts, entities and malformed input.
#include "app/XMLDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Loads XML text from memory and checks the element tree and texts that come out. The document is
// itself the root element, so top-level elements are its children and Find starts its walk there.
// Much of the input is malformed on purpose: the reader is expected to keep a partial tree, and
// Load tells only whether an element was found, not whether the text was well formed. Loading
// again into the same document replaces the tree, so element pointers taken earlier must not be
// used afterwards.
bool LoadText(XMLDocument& doc, const std::string& text) {
  return doc.Load(text.data(), text.data() + text.size());
}

// Follows a path of child names ("a/b/c") from the root.
XMLElement* Find(XMLDocument& doc, const std::string& path) {
  XMLElement* e = &doc;
  size_t pos = 0;
  // For "a/b" the first round looks up "a" and sets pos to 2, the second looks up "b" and sets pos
  // to 4, past the size of 3. A name that is not found makes e null and ends the walk, so the
  // caller gets null.
  while (e && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    e = e->FindChild(path.substr(pos, slash - pos).c_str());
    pos = slash + 1;
  }
  return e;
}

struct TextCase {
  const char* what;
  const char* xml;
  const char* path;
  const char* text;
};

class XMLText : public ::testing::TestWithParam<TextCase> {};

TEST_P(XMLText, GivesTheElementsOwnText) {
  const TextCase& c = GetParam();
  XMLDocument doc;
  ASSERT_TRUE(LoadText(doc, c.xml));
  XMLElement* e = Find(doc, c.path);
  ASSERT_NE(e, nullptr) << c.path;
  EXPECT_EQ(e->GetText(), c.text);
  // The second call must give the same text as the first, so reading the text may not use it up or
  // add to it.
  EXPECT_EQ(e->GetText(), c.text) << "cached text differs";
}

// A child with both tags is cut out of its parent's text, which then goes on, while an
// empty-element child such as <e/> ends it. An entity that is not known is dropped from "&"
// through ";", so "a=1&b=2;c" leaves "a=1c"; with no ";" the text stops at the "&". Only the
// element name registrationweb turns this off.
INSTANTIATE_TEST_SUITE_P(
    Cases, XMLText,
    ::testing::Values(
        TextCase{"child text is left out", "<a>x<b>y</b>z</a>", "a", "xz"},
        TextCase{"child keeps its own", "<a>x<b>y</b>z</a>", "a/b", "y"},
        TextCase{"two children skipped", "<a>1<b>2</b>3<c>4</c>5</a>", "a", "135"},
        TextCase{"ampersand literal in registrationweb",
                 "<r><registrationweb>http://h/p?a=1&b=2</registrationweb></r>", "r/registrationweb",
                 "http://h/p?a=1&b=2"},
        TextCase{"ampersand without semicolon ends text", "<r><web>http://h/p?a=1&b=2</web></r>", "r/web",
                 "http://h/p?a=1"},
        TextCase{"unknown entity vanishes to its semicolon", "<r><web>a=1&b=2;c</web></r>", "r/web", "a=1c"},
        TextCase{"three entities decoded, quote dropped", "<a>&lt;x&gt;&amp;&quot;y</a>", "a", "<x>&y"},
        TextCase{"attribute ignored in name and text", "<a key=\"v\">t</a>", "a", "t"},
        TextCase{"line breaks dropped, blanks kept", "<a>  one\r\n\ttwo  </a>", "a", "  one\ttwo  "},
        TextCase{"empty-element tag has no text", "<r><a/><b>1</b></r>", "r/a", ""},
        TextCase{"sibling after empty tag", "<r><a/><b>1</b></r>", "r/b", "1"},
        TextCase{"sibling after empty tag with blank", "<r><a /><b>1</b></r>", "r/b", "1"},
        TextCase{"text ends at an empty child", "<a>x<e/>y</a>", "a", "x"},
        TextCase{"declaration skipped", "<?xml version=\"1.0\"?><a>v</a>", "a", "v"},
        TextCase{"unclosed element runs to the end", "<a><b>tail", "a/b", "tail"},
        TextCase{"open child ends the parent's text", "<a>x<b>tail", "a", "x"},
        TextCase{"entity cut by the end of the text", "<a>x&lt", "a", "x<"}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // two descriptions must differ in more than punctuation.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(XMLDocument, TreeShapeOfNestedAndEmptyElements) {
  XMLDocument doc;
  ASSERT_TRUE(LoadText(doc, "<?xml?><root><a/><b>1</b><b>2</b><c><d/></c></root><second/>"));
  XMLElement* root = doc.FindChild("root");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsClosed());
  EXPECT_NE(doc.FindChild("second"), nullptr);
  XMLElement* a = root->GetFirstChild();
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetName(), "a");
  // The tag <a/> does not count as a start tag, which tells it apart from an element that was
  // opened and has no content.
  EXPECT_FALSE(a->HasStartTag());
  EXPECT_EQ(a->GetFirstChild(), nullptr);
  XMLElement* b = root->FindChild("b");
  ASSERT_NE(b, nullptr);
  // The search begins after b itself, otherwise it would return the same element again.
  XMLElement* b2 = b->FindNext("b");
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b2->GetText(), "2");
  EXPECT_EQ(b2->FindNext("b"), nullptr);
  ASSERT_NE(root->FindChild("c"), nullptr);
  EXPECT_NE(root->FindChild("c")->FindChild("d"), nullptr);
  // FindChild looks at direct children only: d exists, but one level further down, inside c.
  EXPECT_EQ(root->FindChild("d"), nullptr);
  EXPECT_EQ(root->FindChild("B"), nullptr) << "names compare case-sensitively";
}

TEST(XMLDocument, MarkupInsideCommentsAndEntitiesShapesTheTree) {
  XMLDocument doc;
  // The comment ends at its first ">", so the element after it is real.
  ASSERT_TRUE(LoadText(doc, "<a><!-- p > <b>1</b> --></a>"));
  EXPECT_NE(Find(doc, "a/b"), nullptr);
  // An "&" without a ";" ends the structure scan: nothing after it counts.
  ASSERT_TRUE(LoadText(doc, "<r><a>&x <b>1</b></a></r>"));
  EXPECT_EQ(Find(doc, "r/a/b"), nullptr);
  // The scan stopped at the "&" and never reached </a>, so the element stays open.
  EXPECT_FALSE(Find(doc, "r/a")->IsClosed());
  // Inside "registrationweb" the "&" is plain text, so markup after it counts.
  ASSERT_TRUE(LoadText(doc, "<r><registrationweb>a&b</registrationweb><c/></r>"));
  EXPECT_NE(Find(doc, "r/c"), nullptr);
}

TEST(XMLDocument, MismatchedAndStrayEndTagsLeaveAPartialTree) {
  XMLDocument doc;
  // The leading </z> has nothing to close and is passed over. The only </a> comes while b is the
  // open element and is lost there, so a is still open when <c> starts and takes it as a child.
  ASSERT_TRUE(LoadText(doc, "</z><a><b>x</a></b><c>y</c>"));
  XMLElement* a = doc.FindChild("a");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->IsClosed());
  XMLElement* b = a->FindChild("b");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsClosed()) << "</a> inside b is ignored, </b> closes it";
  EXPECT_EQ(b->GetText(), "x");
  ASSERT_NE(a->FindChild("c"), nullptr) << "c stays inside the open a";
  EXPECT_EQ(a->FindChild("c")->GetText(), "y");
}

TEST(XMLDocument, LoadReportsWhetherAnElementWasFoundAndReplacesContent) {
  XMLDocument doc;
  EXPECT_FALSE(LoadText(doc, ""));
  EXPECT_FALSE(LoadText(doc, "just text & more"));
  EXPECT_FALSE(LoadText(doc, "<!-- only a comment -->"));
  // The tag has no ">", so no element is made from it.
  EXPECT_FALSE(LoadText(doc, "<unterminated"));
  EXPECT_FALSE(doc.Load(nullptr, nullptr));
  ASSERT_TRUE(LoadText(doc, "<old>1</old>"));
  ASSERT_TRUE(LoadText(doc, "<new>2</new>"));
  EXPECT_EQ(doc.FindChild("old"), nullptr);
  EXPECT_EQ(doc.FindChild("new")->GetText(), "2");
}

TEST(XMLDocument, TextIsCopiedSoTheSourceMayGo) {
  XMLDocument doc;
  {
    std::string source = "<a>kept</a>";
    ASSERT_TRUE(LoadText(doc, source));
    // Overwrites the characters in place, so a tree that still pointed into the source would now
    // read "#" signs.
    source.assign(source.size(), '#');
  }
  EXPECT_EQ(doc.FindChild("a")->GetText(), "kept");
}

// A reader that recursed once per level or per sibling would need 200000 stack frames for these
// texts.
TEST(XMLDocument, DeepNestingAndLongSiblingListsDoNotExhaustTheStack) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  deep += "x";
  std::string wide;
  for (int i = 0; i < 200000; ++i) wide += "<b/>";
  XMLDocument doc;
  ASSERT_TRUE(LoadText(doc, deep));
  XMLElement* e = doc.FindChild("a");
  int depth = 0;
  while (e->GetFirstChild()) {
    e = e->GetFirstChild();
    ++depth;
  }
  // The count starts at the outermost of the 200000 elements, so there are 199999 steps down to
  // the innermost.
  EXPECT_EQ(depth, 199999);
  EXPECT_EQ(e->GetText(), "x");
  EXPECT_EQ(doc.FindChild("a")->GetText(), "") << "an open child ends the text";
  // This load also has to discard the deep tree, so tearing it down is tested as well.
  ASSERT_TRUE(LoadText(doc, "<r>" + wide + "</r>"));
  // A name that is absent forces the search past all 200000 siblings.
  EXPECT_EQ(doc.FindChild("r")->FindChild("missing"), nullptr);
}

}  // namespace
