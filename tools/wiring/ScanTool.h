// What the clang scans share: their options, the facts they print, where a place of the program lies, and
// the run over the files that prints the facts at the end.
#pragma once

#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/ParentMapContext.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendAction.h"
#include "clang/Tooling/CommonOptionsParser.h"
#include "clang/Tooling/Tooling.h"
#include "llvm/Support/CommandLine.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef QEL_CLANG_RESOURCE_DIR
#define QEL_CLANG_RESOURCE_DIR ""
#endif

namespace scantool {

inline llvm::cl::OptionCategory g_category("scan");
inline llvm::cl::opt<std::string> g_root("root", llvm::cl::desc("project root"), llvm::cl::Required,
                                         llvm::cl::cat(g_category));
inline llvm::cl::opt<std::string> g_resourceDir("resource-dir-override",
                                                llvm::cl::desc("clang resource folder"),
                                                llvm::cl::init(QEL_CLANG_RESOURCE_DIR),
                                                llvm::cl::cat(g_category));

// Every fact of every file, printed once each when all are read.
inline std::set<std::string> g_facts;

// Where things lie: in the program's own sources (under the root's src/) or not, and in which file and line.
class ProgramPlaces {
 public:
  explicit ProgramPlaces(clang::ASTContext& ctx)
      : m_ctx(ctx), m_sm(ctx.getSourceManager()), m_srcPrefix(g_root + "/src/") {}

 protected:
  bool InProgram(clang::SourceLocation loc) {
    if (loc.isInvalid()) return false;
    const clang::FileID id = m_sm.getFileID(m_sm.getExpansionLoc(loc));
    auto it = m_inProgram.find(id.getHashValue());
    if (it != m_inProgram.end()) return it->second;
    bool in = false;
    if (const clang::FileEntry* fe = m_sm.getFileEntryForID(id)) {
      llvm::SmallString<256> path(fe->tryGetRealPathName());
      if (path.empty()) path = fe->getName();
      in = llvm::StringRef(path).startswith(m_srcPrefix);
    }
    m_inProgram.emplace(id.getHashValue(), in);
    return in;
  }

  // The file's path from the root (or as it is, outside the root).
  std::string File(clang::SourceLocation loc) {
    const clang::SourceLocation e = m_sm.getExpansionLoc(loc);
    const clang::FileEntry* fe = m_sm.getFileEntryForID(m_sm.getFileID(e));
    std::string path = fe ? std::string(fe->tryGetRealPathName()) : "?";
    if (path.empty() && fe) path = std::string(fe->getName());
    if (llvm::StringRef(path).startswith(g_root + "/")) path = path.substr(g_root.size() + 1);
    return path;
  }

  std::string Where(clang::SourceLocation loc) {
    return File(loc) + ":" + std::to_string(m_sm.getExpansionLineNumber(m_sm.getExpansionLoc(loc)));
  }

  // The statement a statement stands in, or null with the declaration it stands in (a variable's
  // initialiser, a function's body) in declParent.
  const clang::Stmt* ParentStmt(const clang::Stmt* s, const clang::Decl** declParent = nullptr) {
    if (declParent) *declParent = nullptr;
    for (const clang::DynTypedNode& p : m_ctx.getParents(*s)) {
      if (const auto* ps = p.get<clang::Stmt>()) return ps;
      if (const auto* pd = p.get<clang::Decl>()) {
        if (declParent) *declParent = pd;
        return nullptr;
      }
    }
    return nullptr;
  }

  clang::ASTContext& m_ctx;
  clang::SourceManager& m_sm;

 private:
  std::string m_srcPrefix;
  std::unordered_map<unsigned, bool> m_inProgram;
};

// Walks each file's syntax tree that compiled without errors with a Scanner made for it.
template <class Scanner>
class ScanConsumer : public clang::ASTConsumer {
 public:
  void HandleTranslationUnit(clang::ASTContext& ctx) override {
    if (ctx.getDiagnostics().hasErrorOccurred()) return;
    Scanner scanner(ctx);
    scanner.TraverseDecl(ctx.getTranslationUnitDecl());
  }
};

template <class Scanner>
class ScanAction : public clang::ASTFrontendAction {
 public:
  std::unique_ptr<clang::ASTConsumer> CreateASTConsumer(clang::CompilerInstance&, llvm::StringRef) override {
    return std::make_unique<ScanConsumer<Scanner>>();
  }
};

// The tool's main: reads the options and the files the command line names, as the build compiles them,
// then prints the facts. Returns clang's result (non-zero when a file could not be read).
template <class Scanner>
int RunScan(int argc, const char** argv, const char* overview) {
  auto parser =
      clang::tooling::CommonOptionsParser::create(argc, argv, g_category, llvm::cl::OneOrMore, overview);
  if (!parser) {
    llvm::errs() << parser.takeError();
    return 2;
  }
  g_root.setValue(std::string(llvm::StringRef(g_root).rtrim('/')));
  clang::tooling::ClangTool tool(parser->getCompilations(), parser->getSourcePathList());
  // Only the syntax tree is wanted: no code generation, no warnings turned into errors, no sanitizer
  // runtime checks; the clang resource folder is named, since this tool does not live beside clang.
  tool.appendArgumentsAdjuster(clang::tooling::getClangSyntaxOnlyAdjuster());
  tool.appendArgumentsAdjuster(clang::tooling::getClangStripOutputAdjuster());
  std::vector<std::string> extra = {"-Wno-everything", "-Wno-error"};
  if (!g_resourceDir.empty()) extra.push_back("-resource-dir=" + g_resourceDir);
  tool.appendArgumentsAdjuster(
      clang::tooling::getInsertArgumentAdjuster(extra, clang::tooling::ArgumentInsertPosition::END));
  const int rc = tool.run(clang::tooling::newFrontendActionFactory<ScanAction<Scanner>>().get());
  for (const std::string& line : g_facts) std::printf("%s\n", line.c_str());
  return rc;
}

}  // namespace scantool
