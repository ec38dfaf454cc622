// An FTP server as a command line names it: ftp://user:password@host:port/folder.
#pragma once

#include <optional>
#include <string>

namespace quorvale {

struct FtpAddress {
  std::string host;
  std::string port = "21";
  // Empty: the server lets everybody in.
  std::string user, password;
  std::string folder = "/";
};

// Nothing if the text is no such address. Only the host must be named. What cannot stand in a part
// is written as "%" and two hexadecimal digits: "%40" is "@".
std::optional<FtpAddress> ReadFtpAddress(const std::string& text);

}  // namespace quorvale
