/*
 * Builds the localized lines that narration speaks. Small functions give single states, hints and
 * announcements; ComposeLine joins the parts of one item with commas into a sentence, and
 * JoinSentences strings whole sentences together. Two helpers keep the punctuation in order:
 * StripFinalPeriod prepares a text for use inside a longer one, and Sentence closes a line that
 * has no end mark yet.
 */
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"

#include "NorvaSettingsCorePlatform.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUINarrationPhrases"

namespace
{
// Text made only of whitespace counts as blank, so it leaves no stray comma or period behind.
bool IsBlank(const FText& Text)
{
	return Text.ToString().TrimStartAndEnd().IsEmpty();
}
} // namespace

namespace NorvaSettingsCoreUINarrationPhrases
{
// "Saved." becomes "Saved", while an ellipsis such as "Loading..." is kept whole. Text with
// nothing to strip is returned as the original FText, not rebuilt from a string.
FText StripFinalPeriod(const FText& Text)
{
	const FString Trimmed = Text.ToString().TrimEnd();
	if (!Trimmed.EndsWith(TEXT("."), ESearchCase::CaseSensitive) || Trimmed.EndsWith(TEXT("..."), ESearchCase::CaseSensitive))
	{
		return Text;
	}
	return FText::FromString(Trimmed.Left(Trimmed.Len() - 1));
}

FText Sentence(const FText& Text)
{
	// Blank text stays as it is; otherwise it would turn into a lone period.
	if (IsBlank(Text))
	{
		return Text;
	}
	const FString Trimmed = Text.ToString().TrimEnd();
	if (Trimmed.EndsWith(TEXT("."), ESearchCase::CaseSensitive) || Trimmed.EndsWith(TEXT("?"), ESearchCase::CaseSensitive)
		|| Trimmed.EndsWith(TEXT("!"), ESearchCase::CaseSensitive))
	{
		return Text;
	}
	return FText::Format(LOCTEXT("Sentence", "{0}."), Text);
}

// Blank entries are skipped and add no space: "Saved", " " and "Ready?" give "Saved. Ready?".
FText JoinSentences(const TArray<FText>& Texts)
{
	FString Joined;
	for (const FText& Text : Texts)
	{
		if (IsBlank(Text))
		{
			continue;
		}
		if (!Joined.IsEmpty())
		{
			Joined += TEXT(" ");
		}
		Joined += Sentence(Text).ToString();
	}
	return Joined.IsEmpty() ? FText::GetEmpty() : FText::FromString(Joined);
}

// Brief lines leave out the role, caption, position and heading. A slider named "Volume" with
// value "50", second of eight, reads "Volume, slider, 50, 2 of 8." in full and "Volume, 50." in
// brief.
FText ComposeLine(const FNorvaSettingsCoreUINarrationItem& Item, bool bBrief)
{
	TArray<FText> Parts;
	const auto AddPart = [&Parts](const FText& Part) {
		// Stripping comes before the blank test, so a part that is only a period disappears too.
		const FText Stripped = StripFinalPeriod(Part);
		if (!IsBlank(Stripped))
		{
			Parts.Add(Stripped);
		}
	};
	AddPart(Item.Name);
	if (!bBrief)
	{
		AddPart(RoleWord(Item.Role));
	}
	AddPart(Item.Value);
	for (const FText& State : Item.States)
	{
		AddPart(State);
	}
	if (!bBrief)
	{
		AddPart(Item.Caption);
		// Positions count from 1; a zero in either field leaves the position out.
		if (Item.PositionCount > 0 && Item.PositionIndex > 0)
		{
			AddPart(Position(Item.PositionIndex, Item.PositionCount));
		}
	}
	// Stands outside the brief checks, so a tab tells its pending changes in both forms.
	if (Item.Role == ENorvaSettingsCoreUINarrationRole::Tab && Item.ChangeCount > 0)
	{
		AddPart(FText::Format(LOCTEXT("ChangeCount", "{0} {0}|plural(one=change,other=changes)"), Item.ChangeCount));
	}

	const FText Separator = LOCTEXT("Separator", ", ");
	FString Joined;
	for (int32 Index = 0; Index < Parts.Num(); ++Index)
	{
		if (Index > 0)
		{
			Joined += Separator.ToString();
		}
		Joined += Parts[Index].ToString();
	}
	const FText Line = Sentence(FText::FromString(Joined));
	if (bBrief || IsBlank(Item.Heading))
	{
		return Line;
	}
	// The heading is a sentence of its own in front of the item: "Audio, heading. Volume, slider,
	// 50."
	const FText HeadingLine = FText::Format(LOCTEXT("HeadingLine", "{0}, heading."), StripFinalPeriod(Item.Heading));
	return FText::Format(LOCTEXT("HeadingThenItem", "{0} {1}"), HeadingLine, Line);
}

FText RoleWord(ENorvaSettingsCoreUINarrationRole Role)
{
	switch (Role)
	{
	case ENorvaSettingsCoreUINarrationRole::Switch: return LOCTEXT("RoleSwitch", "switch");
	case ENorvaSettingsCoreUINarrationRole::Choice: return LOCTEXT("RoleChoice", "choice");
	case ENorvaSettingsCoreUINarrationRole::Slider: return LOCTEXT("RoleSlider", "slider");
	case ENorvaSettingsCoreUINarrationRole::Button: return LOCTEXT("RoleButton", "button");
	case ENorvaSettingsCoreUINarrationRole::KeyBinding: return LOCTEXT("RoleKeyBinding", "key binding");
	case ENorvaSettingsCoreUINarrationRole::Tab: return LOCTEXT("RoleTab", "tab");
	case ENorvaSettingsCoreUINarrationRole::TextField: return LOCTEXT("RoleTextField", "text field");
	case ENorvaSettingsCoreUINarrationRole::Heading: return LOCTEXT("RoleHeading", "heading");
	case ENorvaSettingsCoreUINarrationRole::Dialog: return LOCTEXT("RoleDialog", "dialog");
	// Roles without a word give empty text, which ComposeLine drops.
	default: return FText::GetEmpty();
	}
}

FText CapitalizeFirst(const FText& Text)
{
	const FString String = Text.ToString();
	if (String.IsEmpty())
	{
		return Text;
	}
	// Takes a whole code point, not one TCHAR, so a letter stored as a surrogate pair is not cut
	// in half.
	const FString First = NorvaSettingsCore::LeftCodePoints(String, 1);
	const FString Upper = FText::FromString(First).ToUpper().ToString();
	// If upper case changes nothing, as with digits or capitals, the original text is returned
	// untouched.
	if (Upper.Equals(First, ESearchCase::CaseSensitive))
	{
		return Text;
	}
	// Skips the length of First rather than 1, because that code point may take two units.
	return FText::FromString(Upper + String.Mid(First.Len()));
}

// Phrases in lower case without a period are parts to be joined with commas; those ending in a
// period stand as sentences.
FText ActiveState() { return LOCTEXT("ActiveState", "active"); }
FText Changed() { return LOCTEXT("Changed", "changed"); }
FText ChangesReverted() { return LOCTEXT("ChangesReverted", "Changes reverted."); }
FText Cleared() { return LOCTEXT("Cleared", "Cleared."); }
FText Empty() { return LOCTEXT("Empty", "empty"); }
FText Keyboard() { return LOCTEXT("Keyboard", "Keyboard."); }
FText Warning() { return LOCTEXT("Warning", "Warning."); }
FText RestartNeeded() { return LOCTEXT("RestartNeeded", "restart needed"); }

FText CategoryReset(const FText& CategoryName)
{
	return FText::Format(LOCTEXT("CategoryReset", "{0} reset."), CategoryName);
}

FText ChangesToApply(int32 Count)
{
	// The count fills the number and also picks the plural form: 1 gives "1 change to apply.", 3
	// gives "3 changes to apply."
	return FText::Format(LOCTEXT("ChangesToApply", "{0} {0}|plural(one=change,other=changes) to apply."), Count);
}

FText Deleted(const FText& Name)
{
	return FText::Format(LOCTEXT("Deleted", "{0} deleted."), Name);
}

FText DialogTitle(const FText& Title)
{
	return FText::Format(LOCTEXT("DialogTitle", "{0}, dialog."), StripFinalPeriod(Title));
}

// A blank message gives the bare word, so no comma is left hanging. The result carries no final
// period because it is a part, not a sentence.
FText ErrorState(const FText& Message)
{
	if (IsBlank(Message))
	{
		return LOCTEXT("Error", "error");
	}
	return FText::Format(LOCTEXT("ErrorState", "error, {0}"), StripFinalPeriod(Message));
}

FText UnavailableState(const FText& Reason)
{
	if (IsBlank(Reason))
	{
		return LOCTEXT("Unavailable", "unavailable");
	}
	return FText::Format(LOCTEXT("UnavailableBecause", "unavailable, {0}"), StripFinalPeriod(Reason));
}

// Capitalizing happens after formatting, since the key name comes first: "enter" with "apply
// changes." gives "Enter, apply changes."
FText Hint(const FText& KeyName, const FText& Action)
{
	return CapitalizeFirst(FText::Format(LOCTEXT("Hint", "{0}, {1}."), KeyName, StripFinalPeriod(Action)));
}

FText PairedHint(const FText& FirstKeyName, const FText& SecondKeyName, const FText& Action)
{
	return CapitalizeFirst(FText::Format(LOCTEXT("PairedHint", "{0} and {1}, {2}."), FirstKeyName, SecondKeyName, StripFinalPeriod(Action)));
}

FText InUseState(int32 PlayerNumber)
{
	return FText::Format(LOCTEXT("InUseState", "in use by Player {0}"), PlayerNumber);
}

FText Position(int32 Index, int32 Count)
{
	return FText::Format(LOCTEXT("Position", "{0} of {1}"), Index, Count);
}

FText ResultCount(int32 Count)
{
	return FText::Format(LOCTEXT("ResultCount", "{0} {0}|plural(one=result,other=results)"), Count);
}

FText SecondsLeft(int32 Seconds)
{
	return FText::Format(LOCTEXT("SecondsLeft", "{0} {0}|plural(one=second,other=seconds) left."), Seconds);
}

FText ServerState(const FText& Value)
{
	// The value loses its final period because more parts may follow this state in the same line.
	return FText::Format(LOCTEXT("ServerState", "server uses {0}"), StripFinalPeriod(Value));
}

FText SharedKeyState(const FText& Names)
{
	return FText::Format(LOCTEXT("SharedKeyState", "also used by {0}"), StripFinalPeriod(Names));
}

FText PlayerPrefix(int32 PlayerNumber)
{
	return FText::Format(LOCTEXT("PlayerPrefix", "Player {0}."), PlayerNumber);
}
} // namespace NorvaSettingsCoreUINarrationPhrases

#undef LOCTEXT_NAMESPACE
