// The sample client configuration and "etcinfo.txt": the America service against the local test server.
#include "SampleData.h"

#include <string>

namespace fs = std::filesystem;

// The client configuration and "etcinfo.txt" (data folder): the America
// service against the local test server. No account is an operator: the
// sample character looks as its job and the character select show it.
void WriteSampleClientInfo(const fs::path& dir) {
  WriteFile(dir / "data" / "sclientinfo.xml",
            "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
            "<clientinfo>\n"
            "  <servicetype>america</servicetype>\n"
            "  <servertype>primary</servertype>\n"
            "  <passwordencrypt></passwordencrypt>\n"
            "  <extendedslot></extendedslot>\n"
            "  <connection>\n"
            "    <display>Local test server</display>\n"
            "    <desc>Sample world on this machine</desc>\n"
            "    <balloon>Runs on 127.0.0.1, port 6900</balloon>\n"
            "    <address>127.0.0.1</address>\n"
            "    <port>6900</port>\n"
            "    <version>1</version>\n"
            "    <langtype>1</langtype>\n"
            "    <registrationweb>http://127.0.0.1/register?lang=en&service=sample</registrationweb>\n"
            "  </connection>\n"
            "</clientinfo>\n");
  WriteFile(dir / "data" / "etcinfo.txt",
            "// loading screens: 0 = the service's default count\r\n"
            "loadingscreen#0#\r\n"
            "// event archive off\r\n"
            "event#0#\r\n"
            "// map weather\r\n"
            "weather#sample_port#snow#\r\n"
            "// snow on the sample town while effects are on\r\n"
            "weather#sample_town.rsw#snow#\r\n");
}
