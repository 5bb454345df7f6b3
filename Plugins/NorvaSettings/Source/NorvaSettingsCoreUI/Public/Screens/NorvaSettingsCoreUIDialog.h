#pragma once
// A screen that asks one question with one or two buttons and reports one
// answer, Confirmed or Cancelled, exactly once: through its buttons, Back,
// Answer, its own countdown running out, or Cancelled when it leaves the
// stack unanswered. Dismiss ends it without an answer. A countdown is either
// the dialog's own (it starts at the first showing and times out with the
// configured result) or one it only shows, read from an outside seconds
// source (the owner of that deadline closes it). Code listeners hear the
// answer before script ones. Game thread.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Narration/NorvaSettingsCoreUINarrationTypes.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "NorvaSettingsCoreUIDialog.generated.h"

class UBorder;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIProgressBar;
class USizeBox;
class UTextBlock;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnDialogResult, ENorvaSettingsCoreUIDialogResult, Result);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnDialogResultNative, ENorvaSettingsCoreUIDialogResult);

/** What a line the dialog speaks through its own line path is. */
enum class ENorvaSettingsCoreUIDialogLine : int32
{
	CountdownReminder = 0,
	FocusedButton = 1,
};

UCLASS()
class UNorvaSettingsCoreUIDialog : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIDialog();

	/** The answer, after the code listeners of OnDialogResultNative. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnDialogResult OnDialogResult;
	/** The answer for code listeners (called before OnDialogResult). */
	FNorvaSettingsCoreUIOnDialogResultNative OnDialogResultNative;

	/** Reports the result and leaves the stack; nothing once the dialog is answered. */
	UFUNCTION(BlueprintCallable)
	void Answer(ENorvaSettingsCoreUIDialogResult Result);
	/** The seconds source's value, else what is left of the own countdown; never below 0. */
	UFUNCTION(BlueprintPure)
	float GetSecondsRemaining() const;

	/** Copies the options, binds the buttons once and refreshes texts, buttons and countdown. */
	void SetOptions(const FNorvaSettingsCoreUIDialogOptions& InOptions);
	const FNorvaSettingsCoreUIDialogOptions& GetOptions() const { return Options; }
	/** An outside deadline to show: the dialog then never answers by itself. An empty callable removes it. */
	void SetSecondsSource(TFunction<float()> InSecondsSource);
	/** The seconds a full bar stands for (negative counts as 0). */
	void SetCountdownLength(float Seconds);
	/** Ends the dialog without reporting anything (the question ended elsewhere). */
	void Dismiss();

	bool IsAnswered() const { return bAnswered; }
	/** True while an answered dialog leaves the stack: its answer is reported right after. */
	bool IsLeavingToReport() const { return bLeavingToReport; }
	bool IsCountdownTicking() const { return CountdownTicker.IsValid(); }
	float GetBarLength() const { return BarLength; }
	UNorvaSettingsCoreUIButton* GetConfirmButton() const { return ConfirmButton; }
	UNorvaSettingsCoreUIButton* GetCancelButton() const { return CancelButton; }
	UTextBlock* GetCountdownText() const { return CountdownText; }
	UNorvaSettingsCoreUIProgressBar* GetCountdownBar() const { return CountdownBar; }
	USizeBox* GetPanelBox() const { return PanelBox; }

	bool Initialize() override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	/** Plays Back; answers Cancelled unless answered; always handled. */
	bool HandleBack() override;
	UWidget* GetFocusTarget() const override;
	void NarrateScreen() override;
	/** The focused button, with its place among the visible buttons. */
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void PlayEnterAnimation() override;
	/** Starts the own countdown at the first showing; later showings never restart it. */
	void OnShown() override;
	/** Stops the countdown; a dialog that leaves unanswered reports Cancelled. */
	void OnClosed() override;
	/** Sits over the content rectangle of a screen below, else takes the dialog widths. */
	void OnAreaChanged() override;

	/**
	 * Called with every countdown reminder and focused-button line before it is queued
	 * (Item is null for countdown lines); a subclass may give the line another culture or text.
	 */
	virtual void PrepareNarrationLine(ENorvaSettingsCoreUIDialogLine /*Kind*/, const FNorvaSettingsCoreUINarrationItem* /*Item*/,
		FNorvaSettingsCoreUINarrationLine& /*Line*/)
	{
	}

protected:
	/** The owning local player's index among its game instance's players; -1 without one. */
	int32 GetLocalPlayerIndex() const;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Backdrop;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Panel;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> TitleText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> MessageText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CountdownText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIProgressBar> CountdownBar;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIButton> ConfirmButton;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIButton> CancelButton;

private:
	void BindButtons();
	void HandleButton(ENorvaSettingsCoreUIDialogResult Result);
	void HandleButtonFocused(UNorvaSettingsCoreUIButton* Button);
	/** bAnswered, then the code listeners, then the script event. */
	void Report(ENorvaSettingsCoreUIDialogResult Result);
	/** Closes the dialog and every screen above it without a sound; off a stack, leaves its parent. */
	void Leave();
	void RefreshTexts();
	void RefreshCountdown();
	bool HasCountdown() const;
	/** The seconds shown: the whole own countdown while it waits for the first showing. */
	float GetShownSeconds() const;
	FText GetSpokenCountdown(int32 Seconds) const;
	bool TickCountdown();
	void StopCountdownTicker();
	void SpeakLine(const FText& Text, ENorvaSettingsCoreUINarrationClass Class, ENorvaSettingsCoreUIDialogLine Kind,
		const FNorvaSettingsCoreUINarrationItem* Item);
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> PanelBox;

	FNorvaSettingsCoreUIDialogOptions Options;
	TFunction<float()> SecondsSource;
	/** Seconds of a monotonic clock; set once by the constructor. */
	TFunction<double()> Clock;
	/** On Clock; 0 while the own countdown has not started. */
	double EndTime = 0.0;
	/** The own countdown's length (or the seconds source's first value); 0 for none. */
	float CountdownTotal = 0.f;
	float BarLength = 0.f;
	FTSTicker::FDelegateHandle CountdownTicker;
	bool bButtonsBound = false;
	bool bAnswered = false;
	bool bLeavingToReport = false;
	int32 LastSpokenSeconds = -1;
};
