/*
 * Turns a failed settings-file write into a localized setup warning that names the file and says
 * what to check. It only reports; nothing here keeps the values or retries the write.
 */
#include "Storage/NorvaSettingsFileProblems.h"

#include "NorvaSettingsCoreSetupProblem.h"

void NorvaSettings::ReportSettingsFileWriteFailure(const UObject* Context, const FString& Path)
{
	NorvaSettingsCore::ReportSetupProblem(Context, EMessageSeverity::Warning,
		FText::Format(NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailed",
						  "Norva Settings: {0} could not be written, so the latest settings are not saved yet. "
						  "They are kept and written again at the next save."),
			FText::FromString(Path)),
		NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailedFix",
			"Check that the folder can be written to, that the file is not read-only and that the disk has space."));
}
