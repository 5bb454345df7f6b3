/*
 * Brings a showcase into play for the dock tests and gives them short ways to its guide, dock,
 * players and keys. StartInPlay comes first in a test: it builds the chapter, hands it to the menu
 * test log, registers the product and starts the loop, and Condition reads the steps back from
 * that same log. KeyDown and KeyUp pass the events made by KeyEvent straight to the shared Lab-key
 * pre-processor, past Slate's routing, so their result says whether the dock consumed the key.
 */
#pragma once
// The showcase in play on a 1920 x 1080 view with one product, Alpha, whose
// chapter "Tour" has three steps: the first opens the panel and offers a
// primary choice, the second opens the panel without one, the third is plain.

#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Menus/MenuTestFixture.h"

class FDockTest : public FMenuTest
{
protected:
	// The ASSERT macros need a void function and return from this one alone; a failure here is
	// recorded, but the calling test carries on.
	void StartInPlay()
	{
		UNorvaLabGuideChapter* Chapter = NewObject<UNorvaLabGuideChapter>();
		// A new UObject that nothing refers to can be garbage collected, so the fixture holds the
		// chapter for as long as it lives.
		Kept.Emplace(Chapter);
		Chapter->ChapterId = "Tour";
		Chapter->Title = INVTEXT("Tour");
		for (int32 Index = 0; Index < 3; ++Index)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
			Step->Line = FText::FromString(FString::Printf(TEXT("Step %d."), Index + 1));
			Step->bOpensPanel = Index < 2;
			UMenuTestCondition* Condition = NewObject<UMenuTestCondition>(Step);
			if (Index == 0)
			{
				// The last field marks the primary choice. The unmarked one comes first, so a test
				// can tell "picks the primary" from "picks the first".
				Condition->Choices.Add({"Why", INVTEXT("Why?"), false});
				Condition->Choices.Add({"Next", INVTEXT("Next"), true});
			}
			Step->Condition = Condition;
			Chapter->Steps.Add(Step);
		}
		FMenuTestLog::Get().Chapters = {Chapter};
		// Appended after "Tour", which must stay at index 0 because Condition looks there.
		FMenuTestLog::Get().Chapters.Append(MoreChapters);
		Register(UMenuTestProductAlpha::StaticClass());
		ASSERT_TRUE(Start());
		Frames(1);
		// Leaves the stack empty, so that tests begin in the play form and count screens from 0.
		Stack()->CloseAllScreens();
		ASSERT_FALSE(Controller()->IsInMenu());
		ASSERT_FALSE(Controller()->IsEnteringPlay());
	}

	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }
	UNorvaLabDockSubsystem* Dock(ULocalPlayer* LocalPlayer = nullptr) const { return UNorvaLabDockSubsystem::Get(LocalPlayer ? LocalPlayer : Player()); }
	UMenuTestCondition* Condition(int32 Step) const { return Cast<UMenuTestCondition>(FMenuTestLog::Get().Chapters[0]->Steps[Step]->Condition.Get()); }

	void SetViewSize(double Width, double Height) { Player()->ViewportClient->SetViewportSize(FVector2D(Width, Height)); }

	ULocalPlayer* AddSecondPlayer()
	{
		// Error is required by the call but not read; failure shows as a null result, which
		// callers assert on.
		FString Error;
		return Loop.GetGameInstance()->CreateLocalPlayer(1, Error, true);
	}

	static FKeyEvent KeyEvent(const FKey& Key, bool bShift = false, uint32 User = 0, bool bRepeat = false)
	{
		// The first flag is the left Shift key; the other modifiers stay up.
		const FModifierKeysState Modifiers(bShift, false, false, false, false, false, false, false, false);
		return FKeyEvent(Key, Modifiers, User, bRepeat, 0, 0);
	}
	static bool KeyDown(const FKeyEvent& Event)
	{
		// Needs at least one live dock subsystem, since the processor is gone after the last one.
		return UNorvaLabDockSubsystem::GetLabKeyProcessor()->HandleKeyDownEvent(FSlateApplication::Get(), Event);
	}
	static bool KeyUp(const FKeyEvent& Event)
	{
		return UNorvaLabDockSubsystem::GetLabKeyProcessor()->HandleKeyUpEvent(FSlateApplication::Get(), Event);
	}

	/** How many registered pre-processors are the Lab key's. */
	static int32 LabKeyProcessors()
	{
		int32 Count = 0;
		for (const TSharedPtr<IInputProcessor>& Processor : FSlateApplication::Get().GetInputPreProcessors())
		{
			// Matched by debug name, so a changed name would make the count 0.
			Count += Processor && FString(Processor->GetDebugName()) == TEXT("NorvaLabLabKey") ? 1 : 0;
		}
		return Count;
	}

	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Kept;
	/** Offered after "Tour" by StartInPlay. */
	TArray<UNorvaLabGuideChapter*> MoreChapters;
};
