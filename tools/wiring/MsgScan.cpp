// Message scan: for every call in the program's own code, prints what a message check needs to follow the
// message ids from where they are written to where their texts are shown, one fact a line, from clang's
// syntax tree. msg_check.py merges the facts of all files and checks every id and every text's fields.
//
// Usage: qel_msg_scan -p BUILD_DIR --root PROJECT_ROOT [--resource-dir-override DIR] FILE...
//
// Facts (tab-separated):
//   C site caller callee args usage   a call of a function of the program: each argument as KIND:EXPR
//                                     (KIND n a number, t a text, l<N> a list of N numbers, o anything
//                                     else; EXPR the value's expression for numbers, else -), and the use
//                                     of the call's result when it is a text (else -)
//   R function expr                   a value a function returning a number returns
//   W key expr site function          a value written to a field or a global number
//   K key expr site function kinds    the same write to a field of a local record, with the kinds of the
//                                     values the statements around it give the record's other fields (in
//                                     their order: n a number, t a text, ? unknown; - none)
//   P function index usage            how a function uses its text parameter, when not only as a text
//   O function overridden             a method and a method it overrides
// Expressions: a number, (p F i) parameter i of F, (f KEY) a field or global, (r F FILE CALLER ARG...) what F
// returns called with the arguments (by CALLER in FILE), (v LO HI) a range, (u E...) any of, (+ A B) and the
// other operators, (c E OP:N...) E where each comparison holds, (x FILE FUNCTION TEXT) a value the scan
// cannot follow. Uses: plain, fmt:KINDS (a FormatMsg format filled with numbers n and texts t, ? unknown, *
// no braced list of values), printf, strftime, walk (the text is read character by character), ret:F
// (returned by F), arg:F:i (handed on as parameter i of F); several joined by |.
#include "MsgScanUses.h"
#include "ScanTool.h"
#include "clang/AST/RecursiveASTVisitor.h"

#include <string>
#include <vector>

namespace {

using namespace msgscan;

class Scanner : public RecursiveASTVisitor<Scanner>, public ScanUses {
 public:
  explicit Scanner(ASTContext& ctx) : ScanUses(ctx) {}

  bool shouldVisitTemplateInstantiations() const { return true; }
  bool shouldVisitImplicitCode() const { return false; }
  bool shouldVisitLambdaBody() const { return true; }

  bool TraverseDecl(Decl* d) {
    if (!d) return true;
    if (isa<TranslationUnitDecl>(d) || isa<NamespaceDecl>(d) || isa<LinkageSpecDecl>(d))
      return RecursiveASTVisitor::TraverseDecl(d);
    if (!InProgram(d->getLocation())) return true;
    // Uninstantiated templates: their types are not known yet; each instantiation is walked instead.
    if (const auto* fd = dyn_cast<FunctionDecl>(d))
      if (fd->isDependentContext()) return true;
    if (const auto* rd = dyn_cast<CXXRecordDecl>(d))
      if (rd->isDependentContext()) return true;
    if (const auto* ctd = dyn_cast<ClassTemplateDecl>(d)) {
      for (ClassTemplateSpecializationDecl* s : ctd->specializations()) TraverseDecl(s);
      return true;
    }
    if (const auto* ftd = dyn_cast<FunctionTemplateDecl>(d)) {
      for (FunctionDecl* s : ftd->specializations()) TraverseDecl(s);
      return true;
    }
    return RecursiveASTVisitor::TraverseDecl(d);
  }

  bool VisitFunctionDecl(FunctionDecl* fd) {
    if (!fd->doesThisDeclarationHaveABody() || fd->isDependentContext()) return true;
    const std::string key = FuncKey(fd);
    if (const auto* md = dyn_cast<CXXMethodDecl>(fd))
      for (const CXXMethodDecl* base : md->overridden_methods()) Fact({"O", key, FuncKey(base)});
    if (IsNumberType(fd->getReturnType())) EmitReturns(fd, key);
    // How each text parameter is used (a format, handed on, returned).
    if (fd->getName() == "FormatMsg") return true;
    for (unsigned i = 0; i < fd->getNumParams(); ++i) {
      const ParmVarDecl* p = fd->getParamDecl(i);
      if (!IsTextType(p->getType())) continue;
      std::set<std::string> uses = VarUses(p, fd, 0);
      uses.erase("plain");
      if (!uses.empty()) Fact({"P", key, std::to_string(i), Join(uses)});
    }
    return true;
  }

  bool VisitCXXConstructorDecl(CXXConstructorDecl* cd) {
    if (!cd->doesThisDeclarationHaveABody() || cd->isDependentContext()) return true;
    for (const CXXCtorInitializer* init : cd->inits()) {
      if (!init->isAnyMemberInitializer()) continue;
      const FieldDecl* fd = init->getAnyMember();
      if (!fd || !IsNumberType(fd->getType())) continue;
      if (!init->isWritten() && isa<CXXDefaultInitExpr>(init->getInit())) continue;
      Fact({"W", FieldKey(fd), SxTop(init->getInit(), cd, init->getInit()), Where(init->getSourceLocation()),
            FuncKey(cd)});
    }
    return true;
  }

  bool VisitFieldDecl(FieldDecl* fd) {
    if (!IsNumberType(fd->getType()) || fd->getParent()->isLambda()) return true;
    if (const Expr* init = fd->getInClassInitializer())
      Fact({"W", FieldKey(fd), Sx(init, nullptr, 0), Where(fd->getLocation()), "-"});
    return true;
  }

  bool VisitVarDecl(VarDecl* vd) {
    if (!vd->hasGlobalStorage() || vd->isStaticLocal() || isa<ParmVarDecl>(vd)) return true;
    if (!IsNumberType(vd->getType()) || vd->getType().isConstQualified()) return true;
    if (const Expr* init = vd->getInit())
      Fact({"W", VarKey(vd), Sx(init, nullptr, 0), Where(vd->getLocation()), "-"});
    return true;
  }

  // Writes to fields and globals: assignments, increments and aggregate initialisation.
  bool VisitBinaryOperator(BinaryOperator* bo) {
    if (!bo->isAssignmentOp() || !InProgram(bo->getExprLoc())) return true;
    const std::string key = StoredKey(bo->getLHS());
    if (key.empty()) return true;
    const FunctionDecl* fn = EnclosingFunction(bo);
    const std::string value = bo->getOpcode() == BO_Assign ? SxTop(bo->getRHS(), fn, bo) : Unknown(bo, fn);
    Fact({"W", key, value, Where(bo->getExprLoc()), fn ? FuncKey(fn) : "-"});
    if (bo->getOpcode() == BO_Assign) EmitRecordFill(bo, value, fn);
    return true;
  }

  bool VisitUnaryOperator(UnaryOperator* uo) {
    if (!uo->isIncrementDecrementOp() || !InProgram(uo->getExprLoc())) return true;
    const std::string key = StoredKey(uo->getSubExpr());
    if (key.empty()) return true;
    const FunctionDecl* fn = EnclosingFunction(uo);
    Fact({"W", key, Unknown(uo, fn), Where(uo->getExprLoc()), fn ? FuncKey(fn) : "-"});
    return true;
  }

  bool VisitInitListExpr(InitListExpr* syntactic) {
    InitListExpr* ile = syntactic->isSemanticForm() ? syntactic : syntactic->getSemanticForm();
    if (!ile || !InProgram(ile->getBeginLoc()) || ile->getType()->isUnionType()) return true;
    const RecordDecl* rd = ile->getType()->getAsRecordDecl();
    if (!rd) return true;
    const FunctionDecl* fn = EnclosingFunction(ile);
    unsigned i = 0;
    if (const auto* crd = dyn_cast<CXXRecordDecl>(rd)) i = crd->getNumBases();
    if (!InProgram(rd->getLocation())) return true;
    for (const FieldDecl* fd : rd->fields()) {
      if (i >= ile->getNumInits()) break;
      const Expr* init = ile->getInit(i++);
      if (!IsNumberType(fd->getType()) || isa<CXXDefaultInitExpr>(init)) continue;
      const std::string value = isa<ImplicitValueInitExpr>(init) ? "0" : SxTop(init, fn, ile);
      Fact({"W", FieldKey(fd), value, Where(ile->getBeginLoc()), fn ? FuncKey(fn) : "-"});
    }
    return true;
  }

  bool VisitCallExpr(CallExpr* call) {
    if (!InProgram(call->getExprLoc())) return true;
    const FunctionDecl* callee = call->getDirectCallee();
    if (!callee || !Followed(callee)) return true;
    // A member operator's first argument is the object.
    unsigned first = 0;
    if (isa<CXXOperatorCallExpr>(call) && isa<CXXMethodDecl>(callee)) first = 1;
    std::vector<const Expr*> args;
    for (unsigned i = first; i < call->getNumArgs(); ++i) args.push_back(call->getArg(i));
    EmitCall(call, callee, args);
    return true;
  }

  bool VisitCXXConstructExpr(CXXConstructExpr* ce) {
    if (!InProgram(ce->getBeginLoc())) return true;
    const CXXConstructorDecl* ctor = ce->getConstructor();
    if (!ctor || !Followed(ctor)) return true;
    std::vector<const Expr*> args(ce->getArgs(), ce->getArgs() + ce->getNumArgs());
    EmitCall(ce, ctor, args);
    return true;
  }
};

}  // namespace

int main(int argc, const char** argv) {
  return scantool::RunScan<Scanner>(argc, argv, "message scan: the facts of message ids and texts\n");
}
