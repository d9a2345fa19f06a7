// The lines typed at the menus and at the prompt.
#pragma once

#include <istream>
#include <string>

namespace cladovex {

// The next line, without its LF or CR LF, once the question it answers has been flushed. Input
// that has ended ends the run, with Complaint in front of the message that says so.
std::string ReadAnswer(std::istream& In, const char* Complaint = "");

}  // namespace cladovex
