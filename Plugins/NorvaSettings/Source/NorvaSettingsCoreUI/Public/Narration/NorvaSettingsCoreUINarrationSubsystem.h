#pragma once
// Menu narration of one game instance: which of the four voices speaks
// (screen reader, Windows voices, the engine's text-to-speech plug-in, the
// game's own voice), chosen from the shared narration preferences, and the
// speech queue that orders lines by urgency. Every spoken line of the
// framework goes through here; requests are fire-and-forget. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Misc/CoreDelegates.h"
#include "Narration/NorvaSettingsCoreUINarrationProvider.h"
#include "Narration/NorvaSettingsCoreUINarrationTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "NorvaSettingsCoreUINarrationSubsystem.generated.h"

class FNorvaSettingsCoreUINarrationInputProcessor;
class ULocalPlayer;
class UUserWidget;

/** The speech queue and its clocks (seconds of the platform clock). */
struct FNorvaSettingsCoreUINarrationState
{
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> Voice;
	FNorvaSettingsCoreUIVoiceSettings VoiceSettings;
	/** Waiting lines, front first, with the times they were queued at the same index. */
	TArray<FNorvaSettingsCoreUINarrationLine> Queue;
	TArray<double> QueuedAt;
	FNorvaSettingsCoreUINarrationLine CurrentLine;
	FString LastText;
	double LastAcceptedAt = -1000.0;
	/** Estimated end of the speech in progress, for voices that cannot tell. */
	double SpeakingUntil = 0.0;
	double LastInputAt = -1000.0;

	/** Seconds a notice may wait before it is dropped unspoken. */
	static constexpr double NoticeLifetime = 15.0;

	/** Takes a line by the rules of its class: speaks it, queues it or drops it. */
	void Enqueue(const FNorvaSettingsCoreUINarrationLine& Line);
	/** Hands the line to the voice; on acceptance it becomes the current line and the end of speech is estimated. */
	void SpeakNow(const FNorvaSettingsCoreUINarrationLine& Line);
	/** The voice's own answer, else whether the estimated end lies ahead; false without a voice. */
	bool IsSpeaking() const;
	/** Empties the queue, stops the voice, and speech counts as ended now. */
	void Reset();
	/** Stops the previous voice when the voice changes. */
	void SetVoice(const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend>& NewVoice);
	/** Removes queued notices that waited longer than their lifetime. */
	void DropExpiredNotices();
	void RemoveQueuedAt(int32 Index);
};

/**
 * Where narration meets the screens of a local player: the screen stack
 * installs these, so that the narration gestures reach its top screen.
 */
struct FNorvaSettingsCoreUINarrationScreenHooks
{
	/** The Slate user the player's screen stack serves; unset when the player has no stack. */
	TFunction<TOptional<int32>(const ULocalPlayer&)> GetStackUserIndex;
	/** The player's stack shows a screen. */
	TFunction<bool(const ULocalPlayer&)> HasTopScreen;
	/** The player's top screen speaks its focused item in full. */
	TFunction<void(ULocalPlayer&)> NarrateFocusFull;
};

UCLASS()
class UNorvaSettingsCoreUINarrationSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUINarrationSubsystem();

	/** The subsystem of the object's game instance (a game instance, local player, user widget or any object in a world); null when none. */
	static UNorvaSettingsCoreUINarrationSubsystem* Get(const UObject* WorldContextObject);
	static UNorvaSettingsCoreUINarrationSubsystem* GetForWidget(const UUserWidget* Widget);
	/** Speak with the index of the widget's owning local player (-1 without one). */
	static void SpeakForWidget(const UUserWidget* Widget, const FText& Text, ENorvaSettingsCoreUINarrationClass Class);
	static bool IsNarratingFor(const UUserWidget* Widget);
	static bool IsBriefFor(const UUserWidget* Widget);

	/** Installed by the screen stack; empty hooks mean no player has a screen open. */
	static void SetScreenHooks(const FNorvaSettingsCoreUINarrationScreenHooks& Hooks);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	/** Queues a line in the current culture while narration is on and has a voice. */
	UFUNCTION(BlueprintCallable)
	void Speak(const FText& Text, ENorvaSettingsCoreUINarrationClass Class, int32 PlayerIndex);
	/** Silences speech and empties the queue. */
	UFUNCTION(BlueprintCallable)
	void StopNarration();
	UFUNCTION(BlueprintPure)
	bool IsSpeaking() const;
	UFUNCTION(BlueprintPure)
	bool IsNarrationOn() const;
	/** Narration is on and has a voice: callers test this before they build a spoken text. */
	UFUNCTION(BlueprintPure)
	bool IsNarrating() const;
	UFUNCTION(BlueprintPure)
	bool IsBrief() const;
	UFUNCTION(BlueprintPure)
	bool IsScreenReaderInUse() const;
	UFUNCTION(BlueprintPure)
	bool IsScreenReaderRunning() const;
	/** One of the Windows, engine and game voices makes its own sound and is available. */
	UFUNCTION(BlueprintPure)
	bool HasOwnVoice() const;
	/** What the available voices offer: screen reader, Windows voices, engine voice, game voice. */
	UFUNCTION(BlueprintPure)
	TArray<FNorvaSettingsCoreUINarrationVoice> GetVoices() const;
	/** Display name of the voice in use; empty without one. */
	UFUNCTION(BlueprintPure)
	FText GetVoiceInUse() const;

	/** Queues a copy of the line (empty culture: the current one); a forced line is spoken while narration is off too. */
	void SpeakLine(const FNorvaSettingsCoreUINarrationLine& Line, bool bForce = false);
	/** "Player N." before the text while two or more local players exist. */
	FText AddPlayerPrefix(const FText& Text, int32 PlayerIndex) const;
	/** Called with a player's index by the narration gesture while narration is off; an empty one clears it. */
	void SetToggleKeyHandler(const TFunction<bool(int32)>& Handler);
	/** The narration gesture: the toggle handler while off, else silence while speaking, else the focused item in full. Returns whether it did something the handler confirmed. */
	bool HandleNarrationKey(int32 PlayerIndex);
	/** The player gave input now (holds back Low lines). */
	void MarkUserInput();
	/** Reads the narration preferences again: voice, rate, volume, on or off. */
	void RefreshFromPreferences();

	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> GetActiveVoice() const
	{
		ChooseVoiceIfDue();
		return ActiveVoice;
	}
	const FNorvaSettingsCoreUINarrationState& GetState() const
	{
		ChooseVoiceIfDue();
		return State;
	}
	/** The Windows voice token a line of that culture is spoken with; empty for the default voice. */
	FString ResolveWindowsToken(const FString& Culture) const;
	/** The index of the local player whose screen stack serves that Slate user and shows a screen; -1 otherwise. */
	int32 GetPlayerIndexForUser(int32 SlateUserIndex) const;

	/** Broadcast at the end of every refresh from the preferences. */
	FSimpleMulticastDelegate OnNarrationRefreshed;

	/** The game voice's provider. */
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUINarrationProvider> Provider;

private:
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> ResolveVoice(const FString& Id, FString& OutVoiceId) const;
	/** Makes the voice the preferences name the active one (and the state's). */
	void ChooseVoice();
	/** Chooses the voice when a refresh left the choice to the first that needs it. */
	void ChooseVoiceIfDue() const;
	void UpdateInputProcessor();
	void UpdateScreenReaderSwitch();
	void WithdrawAccessibility();
	void EnsureSpeechTicker();
	bool TickSpeech(float DeltaSeconds);
	void CreateGameVoice();

	FNorvaSettingsCoreUINarrationState State;
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> ScreenReaderVoice;
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> WindowsVoice;
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> EngineVoice;
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> GameVoice;
	TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> ActiveVoice;
	TSharedPtr<FNorvaSettingsCoreUINarrationInputProcessor> InputProcessor;

	/** What the cached voice list was built from: which sources were available, the Windows list and the culture. */
	struct FVoiceListKey
	{
		const FNorvaSettingsCoreUIVoiceBackend* Sources[4] = {};
		bool bAvailable[4] = {};
		uint32 WindowsListGeneration = 0;
		FString Culture;
		bool operator==(const FVoiceListKey& Other) const;
	};
	/** The options query asks for the voices often; they change rarely. */
	mutable TOptional<FVoiceListKey> VoiceListKey;
	mutable TArray<FNorvaSettingsCoreUINarrationVoice> VoiceList;
	/** Where the game voice's entries start in VoiceList (the game answers afresh each time). */
	mutable int32 GameVoiceListStart = 0;
	mutable TArray<FNorvaSettingsCoreUINarrationVoice> GameVoiceScratch;
	TFunction<bool(int32)> ToggleKeyHandler;
	FTSTicker::FDelegateHandle SpeechTicker;
	FDelegateHandle NarrationChangedHandle;
	/**
	 * While narration is off the voice is chosen only when something needs it (a forced line, the
	 * voice in use asked for): asking whether the Windows voices exist starts the speech engine
	 * and lists its voices, which a start with narration off never needs.
	 */
	bool bVoiceChoiceDue = false;
	/** This subsystem holds Accessibility.Enable at 1 through the framework's layer. */
	bool bAccessibilityEnabledByNarration = false;
	/** What the framework's layer held before narration wrote it, to be put back. */
	TOptional<FString> AccessibilityEarlierValue;
	/** Narration's 1 is at the framework's layer (not written while a higher layer was in effect). */
	bool bAccessibilityLayerWritten = false;
};
