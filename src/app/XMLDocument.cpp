// Small in-place XML reader: a tree of elements over one copy of the text.
#include "app/XMLDocument.h"

#include <cstring>
#include <vector>

namespace {

// Load and GetText both test for this name and must agree. In "a?x=1&y=2" there is no ";", so an
// ordinary "&" rule would make Load skip ahead to some later ";" or to the end of the text.
constexpr const char* kLiteralAmpersandElement = "registrationweb";

// A tag name ends at the first tab, blank, "/" or ">" (close is the ">").
char* NameEnd(char* name, char* close) {
  char* p = name;
  while (p < close && *p != '\t' && *p != ' ' && *p != '/') ++p;
  // The callers write a zero byte at this position, over the delimiter itself, so they must have
  // located the ">" beforehand.
  return p;
}

char* FindByte(char* from, char* stop, char c) {
  // A "<" as the last byte makes from equal to stop. The test also keeps a negative distance from
  // turning into a huge size_t.
  if (from >= stop) return nullptr;
  return static_cast<char*>(std::memchr(from, c, static_cast<size_t>(stop - from)));
}

bool StartsWith(const char* p, const char* stop, const char* word) {
  size_t n = std::strlen(word);
  return static_cast<size_t>(stop - p) >= n && std::memcmp(p, word, n) == 0;
}

// Empty-element tags have no positions, so GetText cannot compare them with its place in the text
// and passes over them here.
const XMLElement* NextWithStartTag(const XMLElement* e) {
  while (e && !e->HasStartTag()) e = e->GetNextSibling();
  return e;
}

}  // namespace

XMLElement::~XMLElement() {
  FreeChildren();
  if (m_next) {
    // Siblings are freed here too, one at a time rather than recursively.
    XMLElement holder;
    // The holder's destructor frees the whole sibling chain through FreeChildren, and as its own
    // m_next is null it goes no deeper.
    holder.m_firstChild = std::move(m_next);
  }
}

// Both links are moved out of an element before it is destroyed, so its destructor finds nothing
// left to free and the call depth stays constant for any tree.
void XMLElement::FreeChildren() {
  std::vector<std::unique_ptr<XMLElement>> work;
  if (m_firstChild) work.push_back(std::move(m_firstChild));
  while (!work.empty()) {
    std::unique_ptr<XMLElement> e = std::move(work.back());
    work.pop_back();
    if (e->m_next) work.push_back(std::move(e->m_next));
    if (e->m_firstChild) work.push_back(std::move(e->m_firstChild));
  }
}

XMLElement* XMLElement::FindChild(const char* name) const {
  if (!name) return nullptr;
  for (XMLElement* e = m_firstChild.get(); e; e = e->m_next.get())
    if (std::strcmp(e->m_name, name) == 0) return e;
  return nullptr;
}

// The search starts behind this element, so FindChild followed by repeated FindNext calls with the
// same name visits each sibling of that name in order.
XMLElement* XMLElement::FindNext(const char* name) const {
  if (!name) return nullptr;
  for (XMLElement* e = m_next.get(); e; e = e->m_next.get())
    if (std::strcmp(e->m_name, name) == 0) return e;
  return nullptr;
}

// The text is kept in the element, and the returned reference is valid only as long as the element
// is. An empty result is not remembered and is worked out again on the next call.
const std::string& XMLElement::GetText() {
  if (!m_text.empty() || !m_content) return m_text;
  const char* stop = m_end ? m_end : m_bufferEnd;
  const bool literalAmpersand = std::strcmp(m_name, kLiteralAmpersandElement) == 0;
  const XMLElement* child = NextWithStartTag(m_firstChild.get());
  const char* q = m_content;
  while (q < stop) {
    while (child && child->m_start < q) child = NextWithStartTag(child->m_next.get());
    // Children are skipped by position. For "<a>x<b>y</b>z</a>" the scan of a meets b's start at
    // offset 4, jumps to its end at 12 and yields "xz".
    if (child && q == child->m_start) {
      if (!child->m_end) break;  // an open child runs to the end of the text
      q = child->m_end;
      child = NextWithStartTag(child->m_next.get());
      continue;
    }
    char c = *q;
    if (c == '\n' || c == '\r') {
      ++q;
    } else if (c == '&') {
      if (literalAmpersand) {
        m_text += '&';
        ++q;
        continue;
      }
      if (StartsWith(q + 1, stop, "lt")) {
        m_text += '<';
      } else if (StartsWith(q + 1, stop, "gt")) {
        m_text += '>';
      } else if (StartsWith(q + 1, stop, "amp")) {
        m_text += '&';
      }
      const void* semi = std::memchr(q, ';', static_cast<size_t>(stop - q));
      if (!semi) break;
      q = static_cast<const char*>(semi) + 1;
    } else if (c == '<') {
      // The element's own end tag stops the scan here, since m_end lies behind that tag.
      break;
    } else {
      m_text += c;
      ++q;
    }
  }
  return m_text;
}

XMLDocument::XMLDocument() { m_name = "XMLDocument"; }

XMLDocument::~XMLDocument() { Clear(); }

// The children go first because their names and positions point into m_copy.
void XMLDocument::Clear() {
  FreeChildren();
  m_text.clear();
  m_copy.reset();
  m_start = m_content = m_end = m_bufferEnd = nullptr;
}

// A null begin or an end not above it counts as empty text and gives false. The parser cuts names
// by writing zeros, so it works on a copy and leaves the caller's buffer unchanged.
bool XMLDocument::Load(const char* begin, const char* end) {
  Clear();
  size_t size = begin && end > begin ? static_cast<size_t>(end - begin) : 0;
  m_copy = std::make_unique<char[]>(size + 1);
  if (size) std::memcpy(m_copy.get(), begin, size);
  m_copy[size] = 0;
  char* p = m_copy.get();
  char* stop = p + size;
  m_start = m_content = p;
  m_end = m_bufferEnd = stop;

  // Open elements, innermost last; nesting depth is bounded only by the text,
  // so the parse keeps its own stack instead of recursing.
  struct Open {
    XMLElement* element;
    // Lets a new child be appended without walking the sibling list; null until the first one
    // arrives.
    XMLElement* lastChild;
  };
  std::vector<Open> open{{this, nullptr}};
  // The stack can run empty before the text ends: a "</XMLDocument>" matches the root's name and
  // pops it.
  while (p < stop && !open.empty()) {
    Open& top = open.back();
    char c = *p;
    if (c == '<') {
      char next = p[1];  // the copy ends with a zero byte
      char* close = FindByte(p + 1, stop, '>');
      if (next == '/') {
        if (!close) break;
        char* name = p + 2;
        *NameEnd(name, close) = 0;
        // Only the innermost open element can be closed. In "<a><b></a>" the end tag is compared
        // with b, does not match and is passed over, so both elements stay open.
        if (std::strcmp(name, top.element->m_name) == 0) {
          top.element->m_end = close + 1;
          open.pop_back();
        }
        p = close + 1;
      } else if (next == '?' || next == '!') {
        p = close ? close + 1 : stop;
      } else {
        if (!close) break;
        const bool empty = close[-1] == '/';  // tested before the name is cut
        auto element = std::make_unique<XMLElement>();
        char* name = p + 1;
        *NameEnd(name, close) = 0;
        element->m_name = name;
        element->m_bufferEnd = stop;
        XMLElement* added = element.get();
        if (top.lastChild)
          top.lastChild->m_next = std::move(element);
        else
          top.element->m_firstChild = std::move(element);
        // Must come before the push_back below, which may move the stack's storage and leave top
        // dangling.
        top.lastChild = added;
        // An empty element is never pushed, so whatever follows it becomes its sibling and not its
        // child.
        if (!empty) {
          added->m_start = p;
          added->m_content = close + 1;
          open.push_back({added, nullptr});
        }
        p = close + 1;
      }
    } else if (c == '&' && std::strcmp(top.element->m_name, kLiteralAmpersandElement) != 0) {
      // Skip the whole entity so its text never looks like markup.
      char* semi = FindByte(p, stop, ';');
      p = semi ? semi + 1 : stop;
    } else {
      ++p;
    }
  }
  return m_firstChild != nullptr;
}
