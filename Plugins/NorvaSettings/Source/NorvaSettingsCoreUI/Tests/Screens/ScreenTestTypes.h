#pragma once
// Screens with each per-class wish, a recorder of the stack's events, a game
// mode that refuses to pause, and another product's shared subsystem that
// says whether its screens are open.

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "ScreenTestTypes.generated.h"

namespace ScreenTesting
{
/** What the screens and the recorder saw, oldest first ("Shown A", "Opened B", ...). */
TArray<FString>& Events();
} // namespace ScreenTesting

UCLASS()
class UTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	FString Label = TEXT("?");
	int32 EnterAnimations = 0;
	int32 WholeNarrations = 0;
	/** What ReceiveBack answers. */
	bool bBackHandled = false;

	/** Runs inside OnShown, after its event is logged. */
	TFunction<void()> WhileShown;

	void OnShown() override
	{
		ScreenTesting::Events().Add("Shown " + Label);
		if (WhileShown)
		{
			const TFunction<void()> Once = MoveTemp(WhileShown);
			Once();
		}
	}
	void OnCovered() override { ScreenTesting::Events().Add("Covered " + Label); }
	void OnClosed() override { ScreenTesting::Events().Add("Closed " + Label); }
	void OnAreaChanged() override { ScreenTesting::Events().Add("Area " + Label); }
	void PlayEnterAnimation() override
	{
		++EnterAnimations;
		Super::PlayEnterAnimation();
	}
	void NarrateScreen() override { ++WholeNarrations; }
	FNavigationReply NativeOnNavigation(const FGeometry&, const FNavigationEvent&, const FNavigationReply&) override
	{
		ScreenTesting::Events().Add("Navigate " + Label);
		return FNavigationReply::Stop();
	}
	/** The part rectangles the screen reports. */
	TArray<FNorvaSettingsCoreUIScreenPartRect> Parts;
	void CollectPartRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& OutRects) const override { OutRects.Append(Parts); }

	/** The screen's own key handling, without the rest of the path. */
	bool HandlesKey(const FKeyEvent& Event) { return NativeOnKeyDown(FGeometry(), Event).IsEventHandled(); }

	UFUNCTION(ScriptOverride = ReceiveBack)
	bool ScriptReceiveBack() { return bBackHandled; }
	UFUNCTION(ScriptOverride = ReceiveClosed)
	void ScriptReceiveClosed() { ScreenTesting::Events().Add("ReceiveClosed " + Label); }
	UFUNCTION(ScriptOverride = ReceiveShown)
	void ScriptReceiveShown() { ScreenTesting::Events().Add("ReceiveShown " + Label); }
	UFUNCTION(ScriptOverride = ReceiveCovered)
	void ScriptReceiveCovered() { ScreenTesting::Events().Add("ReceiveCovered " + Label); }
};

UCLASS()
class UTestKeepBelowScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	UTestKeepBelowScreen() { bKeepScreenBelowVisible = true; }
};

UCLASS()
class UTestOverlayScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	UTestOverlayScreen() { InputMode = ENorvaSettingsCoreUIScreenInput::Overlay; }
};

UCLASS()
class UTestPauseScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	UTestPauseScreen() { bPauseGame = true; }
};

UCLASS()
class UTestAboveGameScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	UTestAboveGameScreen() { bShowAboveGameWidgets = true; }
};

UCLASS()
class UTestNoCursorScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	UTestNoCursorScreen() { bShowMouseCursor = false; }
};

/** A game's own toast class. */
UCLASS()
class UTestToast : public UNorvaSettingsCoreUIToast
{
	GENERATED_BODY()
};

/** A toast class that can be loaded but never made. */
UCLASS(Abstract)
class UTestAbstractToast : public UNorvaSettingsCoreUIToast
{
	GENERATED_BODY()
};

UCLASS(Abstract)
class UTestAbstractScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

/** Listens to a stack's reflected events. */
UCLASS()
class UTestStackRecorder : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvaSettingsCoreUIStackSubsystem* Stack);

	UFUNCTION()
	void HandleOpened(UNorvaSettingsCoreUIScreen* Screen);
	UFUNCTION()
	void HandleClosed(UNorvaSettingsCoreUIScreen* Screen);
	UFUNCTION()
	void HandleStackOpened() { ScreenTesting::Events().Add("StackOpened"); }
	UFUNCTION()
	void HandleStackClosed() { ScreenTesting::Events().Add("StackClosed"); }

	/** Pushed by HandleClosed whenever a screen closes (a re-entrant listener). */
	TSubclassOf<UNorvaSettingsCoreUIScreen> PushOnClose;
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
};

/** Refuses to pause while Refusals remain. */
UCLASS()
class ATestStubbornGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	static int32 Refusals;
	static int32 Asked;
	bool SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate) override
	{
		++Asked;
		if (Refusals > 0)
		{
			--Refusals;
			return false;
		}
		return Super::SetPause(PC, CanUnpauseDelegate);
	}
};

/** Another product built on its own copy of the framework. */
UCLASS()
class UTestOtherProductSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	static bool bOpen;
	static int32 Asked;
	UFUNCTION(BlueprintPure)
	bool AreNorvaScreensOpen() const
	{
		++Asked;
		return bOpen;
	}
};
