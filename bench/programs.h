// Programs the benchmarks feed to the tool chain, shared so that the
// in-process and the whole-process figures measure the same text.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

namespace benchprograms {

// `lines` SXB lines in groups of 200: each group uses every structured
// construct once, then short statements and a few blank lines, so that the
// program stays inside the translator's tables (2048 lines, 201 labels) and
// inside the TI's memory (the MERGE stream holds at most 32 KB).
inline std::string sxbProgram(int lines) {
  std::string s = "CONST LIMIT=10\n";
  int written = 1;
  for (int g = 0; written < lines; ++g) {
    std::string n = std::to_string(g);
    s += "L" + n + ":\n";
    s += "  X" + n + "=0\n";
    s += "  REPEAT\n    X" + n + "=X" + n + "+1\n  UNTIL X" + n + ">LIMIT\n";
    s += "  WHILE Y<LIMIT\n    Y=Y+1\n  ENDWHILE\n";
    s += "  IF X" + n +
         " IN[1,2,3] THEN BEGIN\n    PRINT \"A\"\n    CALL CENTER(1,\"B\")\n  END ELSE PRINT \"C\"\n";
    s += "  CASE K OF\n    1: PRINT 1\n    2,3: PRINT 2\n    ELSE PRINT 3\n  ENDCASE\n";
    s += "  IF Y>5 THEN L" + n + "\n";
    written += 22;
    for (int i = 0; i < 178 && written < lines; ++i, ++written) s += i % 10 == 9 ? "\n" : "  Y=Y+" + n + "\n";
  }
  return s + "END\n";
}

// Numbered XB of `lines` lines of about 40 bytes: assignments, PRINT with
// strings, IF/GOSUB with line numbers, CALLs, DATA and comments.
inline std::string xbProgram(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const int nr = 100 + 10 * i;
    const std::string v = "PLAYERSCORE" + std::to_string(i % 40);
    std::string stmt;
    switch (i % 8) {
      case 0:
        stmt = v + "=" + v + "+1::LIVES=LIVES-1";
        break;
      case 1:
        stmt = "PRINT \"PLAYER ONE:\";" + v + ";TAB(20)";
        break;
      case 2:
        stmt = "IF " + v + ">500 THEN " + std::to_string(nr + 20) + " ELSE 100";
        break;
      case 3:
        stmt = "GOSUB " + std::to_string(100 + 10 * ((i * 7) % lines)) + "::X=X+1::Y=Y+1";
        break;
      case 4:
        stmt = "CALL HCHAR(12,14,42,5)::CALL CLEAR";
        break;
      case 5:
        stmt = "DATA 1,2,\"STAR\",3,4,\"MOON\"";
        break;
      case 6:
        stmt = "DISPLAY AT(1,1):\"TIME:\";T*1E-3";
        break;
      default:
        stmt = "! the main loop of the game starts here";
        break;
    }
    text += std::to_string(nr) + " " + stmt + "\n";
  }
  return text;
}

// Assembly of `lines` lines: many small routines with instructions of every
// format, data, text, forward and backward jumps, comments and external
// references. One label per routine keeps the symbols well below the
// assembler's table of 2000.
inline std::string asmProgram(int lines) {
  std::string s = "       IDT  'BENCH'\n       DEF  MAIN\n       REF  VSBW\n";
  int n = 3;
  char hex[8];
  for (int i = 0; n < lines - 1; ++i) {
    std::string r = "R" + std::to_string(i);
    std::snprintf(hex, sizeof hex, "%x", i & 0xFFFF);
    s += "* routine " + std::to_string(i) + "\n";
    s += r + std::string(7 - std::min<size_t>(6, r.size()), ' ') + "LI   1,>" + hex + "\n";
    s += "       MOV  *1+,@" + r + "(2)\n       A    @" + r + ",3\n       SLA  4,2\n       BLWP @VSBW\n";
    s += "       JNE  " + r + "\n       JMP  $+12\n       DATA 1,2," + r + ",$\n       TEXT 'ROUTINE'\n";
    s += "       BYTE 1,2,3\n       RT\n";
    n += 12;
  }
  return s + "MAIN   END  MAIN\n";
}

}  // namespace benchprograms
