/*
 * Turns a chapter summary into at most three lines of text, in the fixed order events, changes,
 * skipped, and leaves out a line whose list is empty.
 */
#include "Guide/NorvaLabGuideTypes.h"

namespace
{
FText JoinList(const TArray<FText>& Items)
{
	const FString Separator = NSLOCTEXT("NorvaLabGuideSubsystem", "ListSeparator", ", ").ToString();
	FString Joined;
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		// The separator goes in front of each item but the first, so two items A and B give "A, B"
		// and a single item stands alone.
		if (Index > 0)
		{
			Joined += Separator;
		}
		Joined += Items[Index].ToString();
	}
	return FText::FromString(MoveTemp(Joined));
}
} // namespace

TArray<FText> FNorvaLabChapterSummary::MakeLines() const
{
	TArray<FText> Lines;
	if (!Events.IsEmpty())
	{
		Lines.Add(FText::Format(NSLOCTEXT("NorvaLabGuideSubsystem", "EventsLine", "Events: {0}."), JoinList(Events)));
	}
	if (!Changes.IsEmpty())
	{
		Lines.Add(FText::Format(NSLOCTEXT("NorvaLabGuideSubsystem", "ChangesLine", "Changed: {0}."), JoinList(Changes)));
	}
	if (!Skipped.IsEmpty())
	{
		Lines.Add(FText::Format(NSLOCTEXT("NorvaLabGuideSubsystem", "SkippedLine", "Skipped: {0}."), JoinList(Skipped)));
	}
	return Lines;
}
