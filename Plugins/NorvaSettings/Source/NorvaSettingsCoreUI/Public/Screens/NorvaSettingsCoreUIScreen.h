#pragma once
// The base of every screen a player's screen stack holds: the per-class
// wishes the stack reads (input mode, pause, keeping the screen below drawn,
// cursor, layer above the game's widgets), the link to its stack and the
// area the host gives it, and the hooks a screen overrides (Back, focus,
// narration, enter animation, shown, covered, closed, area changed).
// Game thread.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIScreen.generated.h"

class UNorvaSettingsCoreUIStackSubsystem;

/** One visible part of a screen: where it lies in the area and what kind of part it is. */
struct FNorvaSettingsCoreUIScreenPartRect
{
	/** Flags: a header part that toasts move below. */
	static constexpr uint8 HeaderFlag = 1;
	/** Flags: the footer, which subtitles keep clear of. */
	static constexpr uint8 FooterFlag = 2;

	FSlateRect Rect;
	uint8 Flags = 0;
};

UCLASS(Abstract)
class UNorvaSettingsCoreUIScreen : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIScreen();

	/** Menu screens take the player's input: the stack counts them as blocking. */
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	ENorvaSettingsCoreUIScreenInput InputMode = ENorvaSettingsCoreUIScreenInput::Menu;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bPauseGame = false;
	/** The screen directly below stays drawn while this one lies on it. */
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bKeepScreenBelowVisible = false;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bShowMouseCursor = true;
	/** While on the stack, the host lies in the layer above the game's own viewport widgets. */
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	bool bShowAboveGameWidgets = false;

	/** Plays the Close sound, then closes this screen and every screen above it (off a stack: removes it from its parent). */
	UFUNCTION(BlueprintCallable)
	void CloseScreen();
	UFUNCTION(BlueprintPure)
	FVector2D GetAreaSize() const { return AreaSize; }
	UFUNCTION(BlueprintPure)
	UNorvaSettingsCoreUIStackSubsystem* GetStack() const;
	UFUNCTION(BlueprintPure)
	bool IsTopScreen() const;

	/** CloseScreen without the sound. */
	void RemoveFromStack();
	/** Speaks the focused element (brief when brief narration is on). */
	void NarrateFocus();
	/** Moves the player's focus to GetFocusTarget. */
	void FocusDesiredTarget();
	/** The first content rectangle of a screen below this one, nearest first. */
	TOptional<FSlateRect> FindContentRectBelow() const;
	/** The stack's closing step: once per stay on a stack. */
	void MarkClosed();

	/** What Back does: asks ReceiveBack, else plays Back and leaves the stack. Always true. */
	virtual bool HandleBack();
	/** The desired focus widget, else the screen itself. */
	virtual UWidget* GetFocusTarget() const;
	/** Where the screen's content lies in the area; none by default. */
	virtual TOptional<FSlateRect> GetContentRect() const { return {}; }
	/** Appends one entry per visible part. */
	virtual void CollectPartRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& /*OutRects*/) const {}
	/** Title and focused element, with the player prefix. */
	virtual void NarrateScreen();
	/** The focused element in full with its extra lines; the title when nothing is described. */
	virtual void NarrateFocusFull();
	/** Lets the focus target describe itself; false when it is the screen or no framework widget, or has no name. */
	virtual bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const;
	virtual FText GetScreenTitle() const { return FText::GetEmpty(); }
	/** Fades in while rising into place. */
	virtual void PlayEnterAnimation();
	virtual void OnShown() {}
	virtual void OnCovered() {}
	virtual void OnClosed() {}
	virtual void OnAreaChanged() {}

	/** Weak: the stack owns the screen, not the other way round. */
	TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem> Stack;
	FVector2D AreaSize = FVector2D::ZeroVector;
	/** Set when the screen left its stack; other modules skip closed screens. */
	bool bClosed = false;
	bool bEnterAnimationStarted = false;
	bool bNarrated = false;

	/** A Blueprint answers true when it handled Back. */
	UFUNCTION(BlueprintNativeEvent)
	bool ReceiveBack();
	virtual bool ReceiveBack_Implementation() { return false; }
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveShown();
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveCovered();
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveClosed();
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveAreaChanged(FVector2D NewAreaSize);

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	void LeaveStack(bool bPlaySound);
};
