/*
 * Turns input script steps and settings path parts into short strings that tests can compare with
 * literals. The Describe overloads build on each other: the one for a script calls the one for a
 * step once per entry and keeps the order. Concat joins such lists, so an expected script can be
 * put together from shared pieces. The text is the contract here: changing a format string means
 * changing every expected literal that uses it.
 */
#pragma once
// Short, readable forms of script steps and path parts, so tests compare a
// whole script or target against one line per step.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "NorvaLabInputScript.h"
#include "Targets/NorvaLabSettingsPathTarget.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ChapterTestText
{
inline const char* UntilName(ENorvaLabInputUntil Until)
{
	switch (Until)
	{
	case ENorvaLabInputUntil::StepDone: return "Done";
	case ENorvaLabInputUntil::Shown: return "Shown";
	case ENorvaLabInputUntil::Focused: return "Focused";
	case ENorvaLabInputUntil::Gone: return "Gone";
	}
	return "?";
}

/** Press(Key f2 r1), PressUntil(Key Focused Row.X r25 f2), Wait(15), ... */
inline std::string Describe(const FNorvaLabInputStep& S)
{
	const std::string Key = *S.Key.ToString();
	const std::string Target = *S.Target.ToString();
	char Buffer[512];
	switch (S.Kind)
	{
	case ENorvaLabInputStepKind::Press:
		snprintf(Buffer, sizeof(Buffer), "Press(%s f%d r%d)", Key.c_str(), S.Frames, S.Repeats);
		break;
	case ENorvaLabInputStepKind::PressUntil:
		// Repeats come before frames here, the reverse of Press. StepDone prints "-" in place of a
		// target, as in "PressUntil(E Done - r12 f2)".
		snprintf(Buffer, sizeof(Buffer), "PressUntil(%s %s %s r%d f%d)", Key.c_str(), UntilName(S.Until), S.Until == ENorvaLabInputUntil::StepDone ? "-" : Target.c_str(),
			S.Repeats, S.Frames);
		break;
	case ENorvaLabInputStepKind::PressIfShown:
		snprintf(Buffer, sizeof(Buffer), "PressIfShown(%s %s)", Key.c_str(), Target.c_str());
		break;
	case ENorvaLabInputStepKind::HoldUntil:
		// The target is not printed, so a test can't see a wrong one through this text. %g drops
		// trailing zeros: 1.0 prints as "1".
		snprintf(Buffer, sizeof(Buffer), "HoldUntil(%s %g %s f%d)", S.Key.IsValid() ? Key.c_str() : "-", S.Value, UntilName(S.Until), S.Frames);
		break;
	case ENorvaLabInputStepKind::Analog:
		snprintf(Buffer, sizeof(Buffer), "Analog(%s %g f%d)", Key.c_str(), S.Value, S.Frames);
		break;
	case ENorvaLabInputStepKind::Click:
		snprintf(Buffer, sizeof(Buffer), "Click(%s)", Target.c_str());
		break;
	case ENorvaLabInputStepKind::Wait:
		snprintf(Buffer, sizeof(Buffer), "Wait(%d)", S.Frames);
		break;
	case ENorvaLabInputStepKind::Type:
		snprintf(Buffer, sizeof(Buffer), "Type(%s)", *S.Text);
		break;
	default:
		// A kind without a case of its own shows its number, so it can't pass for one of the named
		// kinds.
		snprintf(Buffer, sizeof(Buffer), "Kind%d(%s)", static_cast<int>(S.Kind), Key.c_str());
		break;
	}
	return Buffer;
}

inline std::vector<std::string> Describe(const FNorvaLabInputScript& Script)
{
	std::vector<std::string> Lines;
	for (const FNorvaLabInputStep& Step : Script.Steps)
	{
		Lines.push_back(Describe(Step));
	}
	return Lines;
}

// Order and duplicates are kept, and an empty part adds nothing.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> Parts)
{
	std::vector<std::string> All;
	for (const std::vector<std::string>& Part : Parts)
	{
		All.insert(All.end(), Part.begin(), Part.end());
	}
	return All;
}

inline const char* PartKindName(ENorvaLabSettingsPathPartKind Kind)
{
	switch (Kind)
	{
	case ENorvaLabSettingsPathPartKind::PauseEntry: return "PauseEntry";
	case ENorvaLabSettingsPathPartKind::Category: return "Category";
	case ENorvaLabSettingsPathPartKind::Row: return "Row";
	case ENorvaLabSettingsPathPartKind::Prompt: return "Prompt";
	case ENorvaLabSettingsPathPartKind::ScreenPart: return "ScreenPart";
	case ENorvaLabSettingsPathPartKind::DialogPart: return "DialogPart";
	case ENorvaLabSettingsPathPartKind::KeyRow: return "KeyRow";
	case ENorvaLabSettingsPathPartKind::Figure: return "Figure";
	case ENorvaLabSettingsPathPartKind::ProfilesRow: return "ProfilesRow";
	case ENorvaLabSettingsPathPartKind::SetupRow: return "SetupRow";
	case ENorvaLabSettingsPathPartKind::SetupPrompt: return "SetupPrompt";
	}
	return "?";
}

/** "PauseEntry Settings > Category Category.Graphics > Row [Graphics.Shadows]", tags without "Norva.Settings."; a part with a hint is marked. */
inline std::string Describe(const TArray<FNorvaLabSettingsPathPart>& Parts)
{
	auto Short = [](const FGameplayTag& Tag)
	{
		FString Name = Tag.GetTagName().ToString();
		// Only a leading prefix is removed; a tag from another root keeps its full name.
		Name.RemoveFromStart(TEXT("Norva.Settings."));
		return std::string(*Name);
	};
	std::string Text;
	for (const FNorvaLabSettingsPathPart& Part : Parts)
	{
		if (!Text.empty())
		{
			Text += " > ";
		}
		Text += PartKindName(Part.Kind);
		if (!Part.Name.IsNone())
		{
			Text += " " + std::string(*Part.Name.ToString());
		}
		if (Part.Category.IsValid())
		{
			Text += " " + Short(Part.Category);
		}
		if (Part.Rows.Num() > 0)
		{
			Text += " [";
			for (int32 Index = 0; Index < Part.Rows.Num(); ++Index)
			{
				// The first index is 0 and gets no separator, so two rows print as
				// "[Graphics.Upscaler, Graphics.AntiAliasingMethod]".
				Text += (Index ? ", " : "") + Short(Part.Rows[Index]);
			}
			Text += "]";
		}
		if (!Part.Hint.IsEmpty())
		{
			// Only the presence of a hint shows up, not its words, so a reworded hint leaves the
			// text unchanged.
			Text += " (hint)";
		}
	}
	return Text;
}
} // namespace ChapterTestText
