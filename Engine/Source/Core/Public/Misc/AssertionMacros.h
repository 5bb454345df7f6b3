#pragma once
// check() stops the program on a broken invariant in every build; ensure()
// reports once per call site and lets the caller recover.

#include "CoreTypes.h"

namespace NorvaCore
{
[[noreturn]] void ReportCheckFailure(const char* Expr, const char* File, int Line, const char* Message);
bool ReportEnsureFailure(const char* Expr, const char* File, int Line, const char* Message, bool& bFired);
}

#define check(expr) \
	do { if (!(expr)) ::NorvaCore::ReportCheckFailure(#expr, __FILE__, __LINE__, nullptr); } while (0)
#define checkf(expr, msg) \
	do { if (!(expr)) ::NorvaCore::ReportCheckFailure(#expr, __FILE__, __LINE__, msg); } while (0)
#define checkNoEntry() ::NorvaCore::ReportCheckFailure("unreachable", __FILE__, __LINE__, nullptr)
#define verify(expr) check(expr)
#define ensure(expr) \
	((expr) || [](const char* E, const char* F, int L) { static bool bFired = false; return ::NorvaCore::ReportEnsureFailure(E, F, L, nullptr, bFired); }(#expr, __FILE__, __LINE__))
#define ensureMsgf(expr, msg) \
	((expr) || [](const char* E, const char* F, int L) { static bool bFired = false; return ::NorvaCore::ReportEnsureFailure(E, F, L, msg, bFired); }(#expr, __FILE__, __LINE__))
