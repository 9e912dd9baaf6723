// What the session calls on other subsystems, as hooks those subsystems set at start-up.
#include "session/SessionServices.h"

#include "platform/CodePage.h"

SessionServices g_sessionServices;

namespace {

// The built-in texts of the message ids the session itself shows.
const char* BuiltInMsg(int id) {
  switch (id) {
    case 187:
      return plat::Cp949("알 수 없는곳");
    case 446:
      return plat::Cp949("더블");
    case 447:
      return plat::Cp949("트리플");
    case 448:
      return plat::Cp949("쿼드로플");
    case 450:
      return plat::Cp949("의 ");
    case 451:
      return plat::Cp949("의 파이어 ");
    case 452:
      return plat::Cp949("의 아이스 ");
    case 453:
      return plat::Cp949("의 윈드 ");
    case 454:
      return plat::Cp949("의 어스 ");
    case 459:
      return plat::Cp949("무지쎈 ");
    case 460:
      return plat::Cp949("무지무지쎈 ");
    case 461:
      return plat::Cp949("무무무쎈 ");
    case 756:
      return plat::Cp949("사랑받고있는 ");
    case 1041:
      return plat::Cp949("%s 님이 로그인했습니다.");
    case 1042:
      return plat::Cp949("%s 님이 로그아웃했습니다.");
    default:
      return "NO MSG";
  }
}

}  // namespace

const char* SessionMsgStr(int id) {
  if (g_sessionServices.msgStr) {
    const char* text = g_sessionServices.msgStr(id);
    if (text) return text;
  }
  return BuiltInMsg(id);
}

void NotifySessionWindow(int windowId, int message) {
  if (g_sessionServices.notifyWindow) g_sessionServices.notifyWindow(windowId, message);
}
