// Small in-place XML reader: a tree of elements over one copy of the text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// One element of a loaded document. Its name and positions point into the
// document's copy of the text; its text is built on first request.
class XMLElement {
 public:
  XMLElement() = default;
  ~XMLElement();
  XMLElement(const XMLElement&) = delete;
  XMLElement& operator=(const XMLElement&) = delete;

  // The first child (or next sibling) whose name equals name exactly, or null.
  XMLElement* FindChild(const char* name) const;
  XMLElement* FindNext(const char* name) const;
  // The element's own text: child elements contribute nothing, line breaks
  // are dropped, "&lt;", "&gt;" and "&amp;" are decoded (other entities
  // vanish). Inside "registrationweb" an "&" is an ordinary character.
  const std::string& GetText();

  const char* GetName() const { return m_name; }
  XMLElement* GetFirstChild() const { return m_firstChild.get(); }
  XMLElement* GetNextSibling() const { return m_next.get(); }
  // False for an empty-element tag ("<x/>").
  bool HasStartTag() const { return m_start != nullptr; }
  // Whether the matching end tag was found.
  bool IsClosed() const { return m_end != nullptr; }

 protected:
  friend class XMLDocument;
  // Frees the child list without deep recursion (long or deep trees).
  void FreeChildren();

  const char* m_name = "";
  const char* m_start = nullptr;      // the "<" of the start tag; null when empty
  const char* m_content = nullptr;    // just past the ">" of the start tag
  const char* m_end = nullptr;        // just past the ">" of the end tag
  const char* m_bufferEnd = nullptr;  // end of the document's copy
  std::string m_text;
  std::unique_ptr<XMLElement> m_next;
  std::unique_ptr<XMLElement> m_firstChild;
};

// The root element ("XMLDocument") and the owned copy of the text. Its
// children are the top-level elements of the file.
class XMLDocument : public XMLElement {
 public:
  XMLDocument();
  ~XMLDocument();

  // Replaces any previous content. True when the text holds at least one
  // top-level element. Malformed text gives a partial tree: elements without
  // an end tag stay open to the end of the text, stray end tags are ignored.
  bool Load(const char* begin, const char* end);
  void Clear();

 private:
  std::unique_ptr<char[]> m_copy;
};
