#pragma once
// The ini text rules shared by FConfigFile and GConfig's writer.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <string_view>

namespace NorvaIni
{
/** Appends "[Name]\n"; false (nothing appended) when the name cannot be written as a header. */
bool AppendSectionHeader(FString& Out, std::string_view SectionName);
/**
 * Appends "<Op>Key=Value\n" with the value quoted and escaped when it needs to
 * be; false (nothing appended) when the key cannot be read back as written.
 */
bool AppendEntry(FString& Out, std::string_view Op, std::string_view Key, std::string_view Value);
/** Logs once per write that entries were left out. */
void ReportUnwritable(const FString& Filename, int32 Count);
} // namespace NorvaIni

namespace NorvaFile
{
/** The atomic save behind FFileHelper and the config writers. */
bool SaveBytesAtomically(std::string_view Bytes, const FString& Filename);
} // namespace NorvaFile
