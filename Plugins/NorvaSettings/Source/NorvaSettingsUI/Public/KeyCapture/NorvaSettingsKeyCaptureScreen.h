#pragma once
// The small modal panel that waits for the key or button a key row is to
// get. Mapping mode feeds the player's key rebind and shows its verdict (a
// refusal, a swap question, the key taken); setting mode checks the key
// itself and sets a single-key setting. It ends when a key is taken, on
// cancel, on time-out, when the swap question is answered or when it is
// closed from outside; a refused key keeps it capturing with the reason
// shown and spoken. Game thread.

#include "Containers/Ticker.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsKeyCaptureScreen.generated.h"

class FNorvaSettingsKeyCaptureInputProcessor;
class UBorder;
class UNorvaSettingsCoreUIDialog;
class UNorvaSettingsCoreUIProgressBar;
class UNorvaSettingsCoreUIPrompt;
class USizeBox;
class UTextBlock;

UCLASS()
class UNorvaSettingsKeyCaptureScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	UNorvaSettingsKeyCaptureScreen();

	/** Action name, title, message (hint or refusal) and cancel prompt. */
	void RefreshTexts();
	/** The refusal of the last key, else the column's hint. */
	FText GetMessageText() const;
	/** The spoken name of the key the row holds now; "no key" without one. */
	FText GetCurrentKeyText() const;

	void BeginCapture();
	/** The screen's decision on a captured key. */
	void HandleCapturedKey(const FKey& Key);
	void CancelCapture();
	void EndByTimeout(bool bSpeak);
	void RestartTimeout();
	void UpdateTimeoutBar();
	void ShowSwapQuestion(const FText& Reason);
	void HandleSwapAnswer(bool bSwap);
	void SpeakKeyTaken(const FKey& Key);
	/** The 0.1 s ticker: the bar and the time-out; false once finished. */
	bool TickCapture(float DeltaTime);

	bool IsFinished() const { return bFinished; }
	bool IsStarted() const { return bStarted; }
	FNorvaSettingsKeyCaptureInputProcessor* GetInputProcessor() const { return InputProcessor.Get(); }
	UNorvaSettingsCoreUIDialog* GetSwapDialog() const;
	const FText& GetProblemText() const { return ProblemText; }
	double GetDeadline() const { return Deadline; }

	// UNorvaSettingsCoreUIUserWidget / UNorvaSettingsCoreUIScreen
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	bool HandleBack() override;
	void NarrateScreen() override;
	void PlayEnterAnimation() override;
	void OnShown() override;
	void OnCovered() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	/** Set by the opener. */
	TWeakObjectPtr<UNorvaSettingsSubsystem> Settings;
	/** All timing reads it; the platform's monotonic seconds by default. */
	TFunction<double()> Clock;
	/** Mapping mode: the mapping being rebound. */
	FName MappingName;
	/** Setting mode: the key setting being changed. */
	FGameplayTag SettingTag;
	ENorvaSettingsKeyColumn Column = ENorvaSettingsKeyColumn::KeyboardMouse;
	FText ActionName;
	/** Replaced at the start by the project's key capture time-out. */
	float TimeoutSeconds = 10.f;
	/** Mapping mode. */
	bool bUsesKeyRebind = false;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Backdrop;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Panel;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> ActionText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> TitleText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> MessageText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIProgressBar> TimeoutBar;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIPrompt> CancelPrompt;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> PanelBox;

protected:
	void NativeOnInitialized() override;

private:
	/** Refusal of a key: the reason stays on screen, the full time starts again and the reason is spoken. */
	void Refuse(const FText& Reason);
	/** Ends without a change: the rebind (mapping mode) is cancelled and the screen leaves with the Back sound. */
	void EndCancelled();
	FNorvaSettingsKeyRebind* GetKeyRebind() const;
	double Now() const;
	void Speak(const FText& Text) const;
	void StopListening();

	TSharedPtr<FNorvaSettingsKeyCaptureInputProcessor> InputProcessor;
	TWeakObjectPtr<UNorvaSettingsCoreUIDialog> SwapDialog;
	FText ProblemText;
	double Deadline = 0.0;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle ActivationHandle;
	bool bStarted = false;
	bool bFinished = false;
};
