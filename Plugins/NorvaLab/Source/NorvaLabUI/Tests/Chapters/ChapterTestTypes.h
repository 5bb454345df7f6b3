#pragma once
// Chapters, products and an end screen for the tour screen tests.

#include "CoreMinimal.h"
#include "Chapters/NorvaLabChapterEndScreen.h"
#include "Chapters/NorvaLabChaptersScreen.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Menus/MenuTestTypes.h"
#include "ChapterTestTypes.generated.h"

/** A chapter whose progress display, end screen and availability a test sets. */
UCLASS()
class UChapterTestChapter : public UNorvaLabGuideChapter
{
	GENERATED_BODY()

public:
	bool HidesStepProgress() const override { return bHideProgress; }
	UClass* GetEndScreenClass() const override { return EndScreenClass; }
	FText GetUnavailableReason() const override { return Reason; }
	bool GetStatusOverride(FText& OutStatus, bool& bOutEmphasis) const override
	{
		bOutEmphasis = bEmphasis;
		return bEmphasis;
	}

	bool bHideProgress = false;
	bool bEmphasis = false;
	UClass* EndScreenClass = nullptr;
	FText Reason;
};

UCLASS()
class UChapterTestEndScreen : public UNorvaLabChapterEndScreen
{
	GENERATED_BODY()
};

/** The chapters screen with a key press the tests make. */
UCLASS()
class UChapterTestChaptersScreen : public UNorvaLabChaptersScreen
{
	GENERATED_BODY()

public:
	bool Press(const FKey& Key, bool bRepeat = false)
	{
		return NativeOnKeyDown(FGeometry(), FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0)).IsEventHandled();
	}
};

/** The chapters each test product offers, by product id (reset by the fixture). */
struct FChapterTestLog
{
	static TMap<FName, TArray<UNorvaLabGuideChapter*>>& Chapters()
	{
		static TMap<FName, TArray<UNorvaLabGuideChapter*>> Map;
		return Map;
	}
};

UCLASS()
class UChapterTestProductA : public UMenuTestProductBase
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Alpha"; }
	FText GetDisplayName() const override { return INVTEXT("Alpha Product"); }
	int32 GetSortOrder() const override { return 1; }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& InOutChapters) override
	{
		InOutChapters.Append(FChapterTestLog::Chapters().FindRef(GetProductId()));
	}
};

UCLASS()
class UChapterTestProductB : public UMenuTestProductBase
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return "Beta"; }
	FText GetDisplayName() const override { return INVTEXT("Beta Product"); }
	int32 GetSortOrder() const override { return 2; }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& InOutChapters) override
	{
		InOutChapters.Append(FChapterTestLog::Chapters().FindRef(GetProductId()));
	}
};
