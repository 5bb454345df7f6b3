/*
 * Turns requests to narrate menus into spoken lines, one at a time, for a game instance. Speak and
 * SpeakLine see that a line has a culture and hand it to the speech state, which speaks, queues or
 * drops it by its class; a ticker that lives while lines wait then passes them on as the voice
 * falls silent. A change of preferences updates rate and volume, picks a voice or puts the choice
 * off, and then settles the accessibility variable and the input processor, which both depend on
 * that voice. The screen hooks are shared by all instances, while the voices, the queue and the
 * cached voice list belong to one.
 */
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Internationalization/Internationalization.h"
#include "Logging/MessageLog.h"
#include "Narration/NorvaSettingsCoreUINarrationInputProcessor.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationVoices.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "NorvaSettingsCoreUISettings.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUINarrationSubsystem"

namespace
{
/** Seconds of speech per character at normal speed. */
constexpr double SecondsPerCharacter = 1.0 / 14.0;
/** Seconds within which the same text again is taken for a repeat. */
constexpr double DuplicateWindow = 0.5;
/** Seconds without player input before a Low line may speak. */
constexpr double IdleBeforeLow = 2.0;
// Seconds between looks at the queue, so up to about this much silence can fall between two queued
// lines.
constexpr float SpeechTickInterval = 0.05f;
const TCHAR* const AccessibilityVariable = TEXT("Accessibility.Enable");

// One set of hooks for the whole process. Its functions are empty until SetScreenHooks fills them,
// so callers test each one before the call.
FNorvaSettingsCoreUINarrationScreenHooks& ScreenHooks()
{
	static FNorvaSettingsCoreUINarrationScreenHooks Hooks;
	return Hooks;
}

FString CurrentCultureName()
{
	return FInternationalization::Get().GetCurrentCulture()->GetName();
}

// Gives INDEX_NONE (-1) when the widget, its player or the game instance is missing;
// AddPlayerPrefix reads that value as "no particular player".
int32 LocalPlayerIndexOf(const UUserWidget* Widget)
{
	const ULocalPlayer* Player = Widget ? Widget->GetOwningLocalPlayerOfWidget() : nullptr;
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// The cast only lets Find compare against an array of non-const pointers; the player is not
	// changed.
	return GameInstance ? GameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player)) : INDEX_NONE;
}
} // namespace

// Speech state --------------------------------------------------------------------------------

bool FNorvaSettingsCoreUINarrationState::IsSpeaking() const
{
	if (!Voice)
	{
		return false;
	}
	const TOptional<bool> Answer = Voice->IsSpeaking();
	// A voice that cannot tell leaves the answer unset, and then the end time SpeakNow estimated
	// decides.
	return Answer.IsSet() ? Answer.GetValue() : FPlatformTime::Seconds() < SpeakingUntil;
}

// Queue and QueuedAt are parallel arrays: entry N of one belongs to entry N of the other, so both
// must lose the same index together.
void FNorvaSettingsCoreUINarrationState::RemoveQueuedAt(int32 Index)
{
	Queue.RemoveAt(Index);
	QueuedAt.RemoveAt(Index);
}

void FNorvaSettingsCoreUINarrationState::DropExpiredNotices()
{
	const double Now = FPlatformTime::Seconds();
	// Runs from the back, so a removal shifts only entries that were already looked at.
	for (int32 Index = Queue.Num() - 1; Index >= 0; --Index)
	{
		// Only notices grow stale. Lines of the Queue class wait as long as it takes.
		if (Queue[Index].Class == ENorvaSettingsCoreUINarrationClass::Notice && Now - QueuedAt[Index] > NoticeLifetime)
		{
			RemoveQueuedAt(Index);
		}
	}
}

// Decides at once whether a line is spoken, queued or dropped. Blank text and quick repeats go
// first, whatever their class; after that the class alone decides.
void FNorvaSettingsCoreUINarrationState::Enqueue(const FNorvaSettingsCoreUINarrationLine& Line)
{
	const FString Text = Line.Text.ToString();
	if (Text.TrimStartAndEnd().IsEmpty())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// A dropped repeat does not renew the window. With a text accepted at 10.0 s, the same text at
	// 10.3 s is dropped, but at 10.6 s it is accepted, as 0.6 s have passed since 10.0. Case is
	// ignored, so a change of capitals alone counts as a repeat.
	if (Text.Equals(LastText, ESearchCase::IgnoreCase) && Now - LastAcceptedAt < DuplicateWindow)
	{
		return;
	}
	LastText = Text;
	LastAcceptedAt = Now;
	// Done before the queue is judged, so an expired notice cannot make the state look busy and
	// hold a new line back.
	DropExpiredNotices();

	// Asked only where the class needs it: a voice may answer by calling into its engine.
	const auto Busy = [this] { return IsSpeaking() || Queue.Num() > 0; };
	switch (Line.Class)
	{
	case ENorvaSettingsCoreUINarrationClass::Interrupt:
		// Ordinary queued lines are out of date once something interrupts them. Notices stay and
		// are spoken after the new line.
		for (int32 Index = Queue.Num() - 1; Index >= 0; --Index)
		{
			if (Queue[Index].Class != ENorvaSettingsCoreUINarrationClass::Notice)
			{
				RemoveQueuedAt(Index);
			}
		}
		// A voice that cannot be interrupted is not stopped, but it is handed the new line all the
		// same.
		if (Voice && Voice->CanInterrupt() && IsSpeaking())
		{
			Voice->Stop();
		}
		SpeakNow(Line);
		return;
	case ENorvaSettingsCoreUINarrationClass::Notice:
		if (Busy())
		{
			// A notice goes behind the notices already waiting and ahead of the first other line.
			// With N1, Q1, Q2 queued, Place is 1 and the order becomes N1, N2, Q1, Q2; with
			// notices alone, it goes to the end.
			int32 Place = Queue.IndexOfByPredicate([](const FNorvaSettingsCoreUINarrationLine& Queued) {
				return Queued.Class != ENorvaSettingsCoreUINarrationClass::Notice;
			});
			if (Place == INDEX_NONE)
			{
				Place = Queue.Num();
			}
			Queue.Insert(Line, Place);
			// Must use the same Place as the line above, or the ages would belong to the wrong
			// lines.
			QueuedAt.Insert(Now, Place);
			return;
		}
		SpeakNow(Line);
		return;
	case ENorvaSettingsCoreUINarrationClass::Queue:
		// A line also waits when the voice is silent but others are queued, so it cannot overtake
		// them.
		if (Busy())
		{
			Queue.Add(Line);
			QueuedAt.Add(Now);
			return;
		}
		SpeakNow(Line);
		return;
	default:
		// A Low line is never queued: it speaks now, into silence and after two seconds without
		// input, or not at all.
		if (Busy() || Now - LastInputAt < IdleBeforeLow)
		{
			return;
		}
		SpeakNow(Line);
		return;
	}
}

void FNorvaSettingsCoreUINarrationState::SpeakNow(const FNorvaSettingsCoreUINarrationLine& Line)
{
	// When the voice refuses, the line is lost and not retried, and CurrentLine and the estimate
	// keep their earlier values.
	if (!Voice || !Voice->Speak(Line, VoiceSettings))
	{
		return;
	}
	CurrentLine = Line;
	// The floor of 0.1 keeps the division below from a zero or tiny rate. A voice without a rate
	// of its own is reckoned at normal speed.
	const double Rate = Voice->HasRate() ? FMath::Max(double(VoiceSettings.Rate), 0.1) : 1.0;
	// An estimate for voices that cannot report their state. 28 characters at rate 1 give 28 / 14
	// = 2 s, and at rate 2 they give 1 s.
	SpeakingUntil = FPlatformTime::Seconds() + NorvaSettingsCore::CountCodePoints(Line.Text.ToString()) * SecondsPerCharacter / Rate;
}

// Silences everything but keeps the voice, its settings and LastText, so a text accepted just
// before is still taken for a repeat within the window.
void FNorvaSettingsCoreUINarrationState::Reset()
{
	Queue.Empty();
	QueuedAt.Empty();
	if (Voice)
	{
		Voice->Stop();
	}
	// Ends the estimate too; otherwise a voice without an answer would seem to speak on after the
	// stop.
	SpeakingUntil = FPlatformTime::Seconds();
}

void FNorvaSettingsCoreUINarrationState::SetVoice(const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend>& NewVoice)
{
	// Setting the same voice again must not cut off the line it is speaking.
	if (Voice == NewVoice)
	{
		return;
	}
	// The old voice is stopped while the state still holds it. Queued lines are kept and go to the
	// new voice.
	if (Voice)
	{
		Voice->Stop();
	}
	Voice = NewVoice;
	SpeakingUntil = FPlatformTime::Seconds();
}

// Finding the subsystem -----------------------------------------------------------------------

UNorvaSettingsCoreUINarrationSubsystem::UNorvaSettingsCoreUINarrationSubsystem() = default;

// Finds the game instance behind whatever object the caller has, and may return null, so each
// caller has to test the result.
UNorvaSettingsCoreUINarrationSubsystem* UNorvaSettingsCoreUINarrationSubsystem::Get(const UObject* WorldContextObject)
{
	if (!WorldContextObject)
	{
		return nullptr;
	}
	const UGameInstance* GameInstance = Cast<UGameInstance>(WorldContextObject);
	if (!GameInstance)
	{
		// Tried from the most direct link to the least: a player's game instance, then that of a
		// widget's owning player, then that of the object's world. A widget without an owning
		// player falls through to its world.
		if (const ULocalPlayer* Player = Cast<ULocalPlayer>(WorldContextObject))
		{
			GameInstance = Player->GetGameInstance();
		}
		else if (const UUserWidget* Widget = Cast<UUserWidget>(WorldContextObject); Widget && Widget->GetOwningLocalPlayerOfWidget())
		{
			GameInstance = Widget->GetOwningLocalPlayerOfWidget()->GetGameInstance();
		}
		else if (const UWorld* World = WorldContextObject->GetWorld())
		{
			GameInstance = World->GetGameInstance();
		}
	}
	// Still null where ShouldCreateSubsystem refused, as on a dedicated server.
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsCoreUINarrationSubsystem>() : nullptr;
}

UNorvaSettingsCoreUINarrationSubsystem* UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(const UUserWidget* Widget)
{
	return Get(Widget);
}

// Does nothing when no subsystem is found, so widgets may call it without a test of their own.
void UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(const UUserWidget* Widget, const FText& Text, ENorvaSettingsCoreUINarrationClass Class)
{
	if (UNorvaSettingsCoreUINarrationSubsystem* Narration = Get(Widget))
	{
		Narration->Speak(Text, Class, LocalPlayerIndexOf(Widget));
	}
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(const UUserWidget* Widget)
{
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = Get(Widget);
	return Narration && Narration->IsNarrating();
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsBriefFor(const UUserWidget* Widget)
{
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = Get(Widget);
	return Narration && Narration->IsBrief();
}

void UNorvaSettingsCoreUINarrationSubsystem::SetScreenHooks(const FNorvaSettingsCoreUINarrationScreenHooks& Hooks)
{
	// Replaces the whole set, so a hook left empty in the new one is empty afterwards.
	ScreenHooks() = Hooks;
}

// Life ----------------------------------------------------------------------------------------

bool UNorvaSettingsCoreUINarrationSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	// A dedicated server has nobody to speak to, and this class gives way when a concrete subclass
	// exists.
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

// The voices have to exist before the first refresh, which may choose among them at once. Later
// refreshes come through the delegate bound here.
void UNorvaSettingsCoreUINarrationSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ScreenReaderVoice = MakeShared<FNorvaSettingsCoreUIScreenReaderVoice>();
	WindowsVoice = MakeShared<FNorvaSettingsCoreUIWindowsVoice>(GetGameInstance());
	EngineVoice = MakeShared<FNorvaSettingsCoreUIEngineVoice>();
	CreateGameVoice();
	NarrationChangedHandle = NorvaSettingsCore::OnUINarrationChanged().AddUObject(this, &UNorvaSettingsCoreUINarrationSubsystem::RefreshFromPreferences);
	RefreshFromPreferences();
}

// Leaves GameVoice null when no class is set, when it cannot be loaded or used, or when it is
// abstract. ResolveVoice then passes over the game's entry.
void UNorvaSettingsCoreUINarrationSubsystem::CreateGameVoice()
{
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	if (Settings->NarrationProviderClass.IsNull())
	{
		return;
	}
	// The setting is a soft reference, so this may load the class from disk and block until it is
	// there.
	UClass* ProviderClass = Settings->NarrationProviderClass.LoadSynchronous();
	if (!ProviderClass || !ProviderClass->IsChildOf(UNorvaSettingsCoreUINarrationProvider::StaticClass()))
	{
		NorvaSettingsCore::ReportSetupProblem(Settings, EMessageSeverity::Error,
			FText::Format(LOCTEXT("MissingProvider",
							  "The narration provider {0} in Project Settings > Plugins > Norva Settings Core UI > Narration Provider Class cannot be loaded, so narration has no Game Voice."),
				FText::FromString(Settings->NarrationProviderClass.ToString())),
			LOCTEXT("MissingProviderFix", "Pick the provider again (the Blueprint may have been renamed or deleted), or clear the field."));
		return;
	}
	// An abstract class cannot be instantiated.
	if (ProviderClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return;
	}
	Provider = NewObject<UNorvaSettingsCoreUINarrationProvider>(this, ProviderClass);
	GameVoice = MakeShared<FNorvaSettingsCoreUIGameVoice>(Provider);
}

// Undoes Initialize from the outside in: first the callbacks that could reach this object, then
// speech, ticker and input, and last the voices and the provider they use.
void UNorvaSettingsCoreUINarrationSubsystem::Deinitialize()
{
	// Removed first, so no change of preferences can choose a voice again during the teardown.
	NorvaSettingsCore::OnUINarrationChanged().Remove(NarrationChangedHandle);
	NarrationChangedHandle.Reset();
	State.Reset();
	if (State.Voice)
	{
		State.Voice->Stop();
		State.Voice.Reset();
		State.SpeakingUntil = FPlatformTime::Seconds();
	}
	if (SpeechTicker.IsValid())
	{
		FTSTicker::RemoveTicker(SpeechTicker);
		SpeechTicker.Reset();
	}
	if (InputProcessor)
	{
		// Slate may already be gone when the process ends; then only the reference is dropped.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
		}
		InputProcessor.Reset();
	}
	// The console variable outlives this game instance, so the value written for narration has to
	// be taken back here.
	if (bAccessibilityEnabledByNarration)
	{
		WithdrawAccessibility();
		bAccessibilityEnabledByNarration = false;
	}
	ToggleKeyHandler = nullptr;
	OnNarrationRefreshed.Clear();
	bVoiceChoiceDue = false;
	ActiveVoice.Reset();
	ScreenReaderVoice.Reset();
	WindowsVoice.Reset();
	EngineVoice.Reset();
	GameVoice.Reset();
	Provider = nullptr;
	Super::Deinitialize();
}

// Preferences and voices ----------------------------------------------------------------------

TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> UNorvaSettingsCoreUINarrationSubsystem::ResolveVoice(const FString& Id, FString& OutVoiceId) const
{
	// Filled only for an id that names one Windows voice; it stays empty for a plain voice name or
	// a fallback.
	OutVoiceId.Empty();
	const auto Usable = [](const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend>& Voice) { return Voice && Voice->IsAvailable(); };
	// An id such as "Windows:Name" picks the backend by its prefix and is handed on whole, so that
	// ResolveVoiceId can match the rest. If Windows voices are unusable, no name below equals it
	// and the fallback decides.
	if (Id.StartsWith(TEXT("Windows:"), ESearchCase::IgnoreCase) && Usable(WindowsVoice))
	{
		OutVoiceId = Id;
		return WindowsVoice;
	}
	// The order is also the order of preference for the fallback: screen reader, Windows, engine,
	// game.
	const TPair<const TCHAR*, const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend>*> Named[] = {
		{TEXT("ScreenReader"), &ScreenReaderVoice},
		{TEXT("Windows"), &WindowsVoice},
		{TEXT("Engine"), &EngineVoice},
		{TEXT("Game"), &GameVoice},
	};
	for (const auto& Entry : Named)
	{
		if (Id.Equals(Entry.Key, ESearchCase::IgnoreCase) && Usable(*Entry.Value))
		{
			return *Entry.Value;
		}
	}
	// The wanted voice is unknown or unusable, so the first usable one speaks instead. Null is
	// left for the case that none is.
	for (const auto& Entry : Named)
	{
		if (Usable(*Entry.Value))
		{
			return *Entry.Value;
		}
	}
	return nullptr;
}

void UNorvaSettingsCoreUINarrationSubsystem::ChooseVoice()
{
	bVoiceChoiceDue = false;
	FString VoiceId;
	const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> Resolved = ResolveVoice(NorvaSettingsCore::GetNarrationVoice(), VoiceId);
	// Set even when the backend stays the same: going from one Windows voice to another changes
	// only this id.
	State.VoiceSettings.VoiceId = VoiceId;
	// Only a new backend is passed on, as SetVoice stops the old one.
	if (Resolved != ActiveVoice)
	{
		ActiveVoice = Resolved;
		State.SetVoice(ActiveVoice);
	}
}

// Makes the choice that RefreshFromPreferences put off while narration was off. It is const so
// that queries can use it.
void UNorvaSettingsCoreUINarrationSubsystem::ChooseVoiceIfDue() const
{
	if (bVoiceChoiceDue)
	{
		// The choice is what the preferences name; making it late changes no answer.
		const_cast<UNorvaSettingsCoreUINarrationSubsystem*>(this)->ChooseVoice();
	}
}

// Runs once at start and again on each change of the narration preferences. The two updates near
// the end read the active voice, so they must follow the choice, and listeners are told last, when
// everything agrees.
void UNorvaSettingsCoreUINarrationSubsystem::RefreshFromPreferences()
{
	State.VoiceSettings.Rate = NorvaSettingsCore::GetNarrationRate();
	State.VoiceSettings.Volume = NorvaSettingsCore::GetNarrationVolume();
	if (IsNarrationOn())
	{
		// Lines come at once, and the screen-reader switch and the narration keys follow the voice.
		ChooseVoice();
	}
	else
	{
		// With narration off, no voice is asked whether it is available until someone needs the
		// answer.
		bVoiceChoiceDue = true;
		State.Reset();
	}
	UpdateScreenReaderSwitch();
	UpdateInputProcessor();
	OnNarrationRefreshed.Broadcast();
}

void UNorvaSettingsCoreUINarrationSubsystem::UpdateScreenReaderSwitch()
{
	const bool bWanted = IsNarrationOn() && GetActiveVoice() && ActiveVoice == ScreenReaderVoice;
	// Acts only on a change. A second pass while already on would save narration's own value as
	// the earlier one.
	if (bWanted == bAccessibilityEnabledByNarration)
	{
		return;
	}
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(AccessibilityVariable, false);
	if (!Variable)
	{
		// The flag is left as it was, so the next refresh tries again.
		return;
	}
	if (bWanted)
	{
		// Narration writes at the framework's own layer, and a value already held there is put back later.
		// A higher layer in effect (the project's console-variable ini) decides anyway: the framework's layer
		// is left alone then, so that what it may hold under that value is never lost.
		AccessibilityEarlierValue.Reset();
		bAccessibilityLayerWritten = false;
		// The mask keeps just the bits that say who set the value. They compare as numbers, and a
		// larger one takes precedence.
		const uint32 InEffect = uint32(Variable->GetFlags() & ECVF_SetByMask);
		if (InEffect <= uint32(ECVF_SetByGameOverride))
		{
			// Set below overwrites a value held at this very layer, so it is saved first. A value
			// from a lower layer needs no copy, as Unset uncovers it again.
			if (InEffect == uint32(ECVF_SetByGameOverride))
			{
				AccessibilityEarlierValue = Variable->GetString();
			}
			Variable->Set(int32(1), ECVF_SetByGameOverride);
			bAccessibilityLayerWritten = true;
		}
	}
	else
	{
		WithdrawAccessibility();
	}
	// Records that the switch was dealt with, even if a higher layer kept narration from writing.
	// Whether there is anything to undo is told by bAccessibilityLayerWritten.
	bAccessibilityEnabledByNarration = bWanted;
}

// Takes back only what UpdateScreenReaderSwitch wrote: the earlier value at that layer returns if
// there was one, otherwise the layer is removed.
void UNorvaSettingsCoreUINarrationSubsystem::WithdrawAccessibility()
{
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(AccessibilityVariable, false);
	if (!Variable || !bAccessibilityLayerWritten)
	{
		return;
	}
	bAccessibilityLayerWritten = false;
	if (AccessibilityEarlierValue.IsSet())
	{
		Variable->Set(*AccessibilityEarlierValue.GetValue(), ECVF_SetByGameOverride);
	}
	else
	{
		Variable->Unset(ECVF_SetByGameOverride);
	}
	AccessibilityEarlierValue.Reset();
}

void UNorvaSettingsCoreUINarrationSubsystem::UpdateInputProcessor()
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	// A toggle handler needs the keys even while narration is off, since HandleNarrationKey calls
	// it in just that state.
	const bool bNeeded = (IsNarrationOn() && GetActiveVoice()) || ToggleKeyHandler;
	if (!bNeeded)
	{
		if (InputProcessor)
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
			InputProcessor.Reset();
		}
		return;
	}
	// Registers once; repeated refreshes keep the same processor.
	if (!InputProcessor)
	{
		InputProcessor = MakeShared<FNorvaSettingsCoreUINarrationInputProcessor>(this);
		FSlateApplication::Get().RegisterInputPreProcessor(InputProcessor, EInputPreProcessorType::Game, INDEX_NONE);
	}
}

// Speaking ------------------------------------------------------------------------------------

void UNorvaSettingsCoreUINarrationSubsystem::Speak(const FText& Text, ENorvaSettingsCoreUINarrationClass Class, int32 PlayerIndex)
{
	if (!IsNarrationOn() || !GetActiveVoice())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = Text;
	Line.Class = Class;
	Line.PlayerIndex = PlayerIndex;
	// Fixed when the line is asked for, not when its turn comes.
	Line.Culture = CurrentCultureName();
	State.Enqueue(Line);
	EnsureSpeechTicker();
}

// With bForce a line is spoken even while narration is off, though a usable voice is still needed.
// A culture set by the caller is kept.
void UNorvaSettingsCoreUINarrationSubsystem::SpeakLine(const FNorvaSettingsCoreUINarrationLine& Line, bool bForce)
{
	if ((!IsNarrationOn() && !bForce) || !GetActiveVoice())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationLine Copy = Line;
	if (Copy.Culture.IsEmpty())
	{
		Copy.Culture = CurrentCultureName();
	}
	State.Enqueue(Copy);
	EnsureSpeechTicker();
}

// Starts the ticker only if something waits and none is running. A line that Enqueue spoke or
// dropped at once needs none.
void UNorvaSettingsCoreUINarrationSubsystem::EnsureSpeechTicker()
{
	if (SpeechTicker.IsValid() || State.Queue.Num() == 0)
	{
		return;
	}
	// The ticker holds no strong reference. Once the subsystem is gone, the callback returns
	// false, which removes it.
	TWeakObjectPtr<UNorvaSettingsCoreUINarrationSubsystem> Self(this);
	SpeechTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUINarrationSpeech"), SpeechTickInterval, [Self](float DeltaSeconds) {
		UNorvaSettingsCoreUINarrationSubsystem* Narration = Self.Get();
		return Narration && Narration->TickSpeech(DeltaSeconds);
	});
}

bool UNorvaSettingsCoreUINarrationSubsystem::TickSpeech(float)
{
	State.DropExpiredNotices();
	if (State.Queue.Num() > 0 && !State.IsSpeaking())
	{
		// Copied, because the removal on the next line destroys the queued entry.
		const FNorvaSettingsCoreUINarrationLine Line = State.Queue[0];
		State.RemoveQueuedAt(0);
		State.SpeakNow(Line);
	}
	if (State.Queue.Num() > 0)
	{
		return true;
	}
	// The handle has to be cleared along with returning false, or EnsureSpeechTicker would take
	// the ended ticker for a running one.
	SpeechTicker.Reset();
	return false;
}

void UNorvaSettingsCoreUINarrationSubsystem::StopNarration()
{
	// A running ticker needs no removal here: it finds the queue empty on its next tick and ends
	// itself.
	State.Reset();
}

// Names the player only when at least two play locally and the line belongs to one of them. Index
// 0 is announced as player 1.
FText UNorvaSettingsCoreUINarrationSubsystem::AddPlayerPrefix(const FText& Text, int32 PlayerIndex) const
{
	const UGameInstance* GameInstance = GetGameInstance();
	if (PlayerIndex == -1 || !GameInstance || GameInstance->GetNumLocalPlayers() < 2)
	{
		return Text;
	}
	return NorvaSettingsCoreUINarrationPhrases::JoinSentences({NorvaSettingsCoreUINarrationPhrases::PlayerPrefix(PlayerIndex + 1), Text});
}

void UNorvaSettingsCoreUINarrationSubsystem::SetToggleKeyHandler(const TFunction<bool(int32)>& Handler)
{
	ToggleKeyHandler = Handler;
	// Setting or clearing the handler can by itself decide whether the input processor is needed.
	UpdateInputProcessor();
}

// Returns true when the key did something. What it does depends on the state: off, it goes to the
// toggle handler; speaking or with lines waiting, it silences them; otherwise the focused item is
// narrated in full.
bool UNorvaSettingsCoreUINarrationSubsystem::HandleNarrationKey(int32 PlayerIndex)
{
	if (!IsNarrationOn())
	{
		return ToggleKeyHandler ? ToggleKeyHandler(PlayerIndex) : false;
	}
	if (State.IsSpeaking() || State.Queue.Num() > 0)
	{
		State.Reset();
		return true;
	}
	const UGameInstance* GameInstance = GetGameInstance();
	ULocalPlayer* Player = GameInstance ? GameInstance->GetLocalPlayerByIndex(PlayerIndex) : nullptr;
	const FNorvaSettingsCoreUINarrationScreenHooks& Hooks = ScreenHooks();
	// An empty hook must not be called, so both are tested before the first use.
	if (!Player || !Hooks.HasTopScreen || !Hooks.NarrateFocusFull || !Hooks.HasTopScreen(*Player))
	{
		return false;
	}
	Hooks.NarrateFocusFull(*Player);
	return true;
}

void UNorvaSettingsCoreUINarrationSubsystem::MarkUserInput()
{
	// Starts the idle time a Low line has to wait for anew.
	State.LastInputAt = FPlatformTime::Seconds();
}

// Maps a Slate user to a local player through the screen hook. Gives -1 when no player matches,
// and also when the matching player has no screen open.
int32 UNorvaSettingsCoreUINarrationSubsystem::GetPlayerIndexForUser(int32 SlateUserIndex) const
{
	const UGameInstance* GameInstance = GetGameInstance();
	const FNorvaSettingsCoreUINarrationScreenHooks& Hooks = ScreenHooks();
	if (!GameInstance || !Hooks.GetStackUserIndex)
	{
		return -1;
	}
	const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
	for (int32 Index = 0; Index < Players.Num(); ++Index)
	{
		const TOptional<int32> UserIndex = Players[Index] ? Hooks.GetStackUserIndex(*Players[Index]) : TOptional<int32>();
		if (UserIndex.IsSet() && UserIndex.GetValue() == SlateUserIndex)
		{
			return Hooks.HasTopScreen && Hooks.HasTopScreen(*Players[Index]) ? Index : -1;
		}
	}
	return -1;
}

// Queries -------------------------------------------------------------------------------------

bool UNorvaSettingsCoreUINarrationSubsystem::IsSpeaking() const
{
	return ActiveVoice && State.IsSpeaking();
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsNarrationOn() const
{
	return NorvaSettingsCore::IsNarrationEnabled();
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsNarrating() const
{
	return IsNarrationOn() && GetActiveVoice();
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsBrief() const
{
	return NorvaSettingsCore::IsNarrationBrief();
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsScreenReaderInUse() const
{
	return GetActiveVoice() && ActiveVoice == ScreenReaderVoice;
}

bool UNorvaSettingsCoreUINarrationSubsystem::IsScreenReaderRunning() const
{
	return ScreenReaderVoice && ScreenReaderVoice->IsAvailable();
}

bool UNorvaSettingsCoreUINarrationSubsystem::HasOwnVoice() const
{
	// The screen reader is left out, as its speech is not the game's own.
	for (const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend>& Voice : {WindowsVoice, EngineVoice, GameVoice})
	{
		if (Voice && Voice->HasOwnVoice() && Voice->IsAvailable())
		{
			return true;
		}
	}
	return false;
}

// Equal keys mean the cached entries still hold. Culture is part of the key because voice names
// are localized.
bool UNorvaSettingsCoreUINarrationSubsystem::FVoiceListKey::operator==(const FVoiceListKey& Other) const
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		if (Sources[Index] != Other.Sources[Index] || bAvailable[Index] != Other.bAvailable[Index])
		{
			return false;
		}
	}
	return WindowsListGeneration == Other.WindowsListGeneration && Culture == Other.Culture;
}

// Keeps the list between calls. The front part, from the first three sources, is rebuilt only when
// the key changes; the game's entries at the end are read afresh each time.
TArray<FNorvaSettingsCoreUINarrationVoice> UNorvaSettingsCoreUINarrationSubsystem::GetVoices() const
{
	const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> Sources[4] = {ScreenReaderVoice, WindowsVoice, EngineVoice, GameVoice};
	FVoiceListKey Key;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Stored only to tell one backend from another; the key never follows this pointer.
		Key.Sources[Index] = Sources[Index].Get();
		Key.bAvailable[Index] = Sources[Index] && Sources[Index]->IsAvailable();
	}
	Key.WindowsListGeneration = FNorvaSettingsCoreUIWindowsVoice::GetVoiceListGeneration();
	Key.Culture = CurrentCultureName();
	if (!VoiceListKey || !(*VoiceListKey == Key))
	{
		// The screen reader's, the Windows and the engine's entries change only with the key.
		VoiceList.Reset();
		for (int32 Index = 0; Index < 3; ++Index)
		{
			if (Key.bAvailable[Index])
			{
				Sources[Index]->AppendVoices(VoiceList);
			}
		}
		// Marks where the game's entries begin. With one screen reader, three Windows and one
		// engine entry, that is index 5.
		GameVoiceListStart = VoiceList.Num();
		// Key is moved from here, so the code below reads VoiceListKey instead.
		VoiceListKey = MoveTemp(Key);
	}
	// The game's provider may rename its voice or change what it offers at any time.
	GameVoiceScratch.Reset();
	if (VoiceListKey->bAvailable[3])
	{
		GameVoice->AppendVoices(GameVoiceScratch);
	}
	// Resizes just the tail behind the cached entries, and false keeps the memory for the next
	// call.
	VoiceList.SetNum(GameVoiceListStart + GameVoiceScratch.Num(), false);
	for (int32 Index = 0; Index < GameVoiceScratch.Num(); ++Index)
	{
		VoiceList[GameVoiceListStart + Index] = GameVoiceScratch[Index];
	}
	return VoiceList;
}

FString UNorvaSettingsCoreUINarrationSubsystem::ResolveWindowsToken(const FString& Culture) const
{
	return FNorvaSettingsCoreUIWindowsVoice::ResolveVoiceId(State.VoiceSettings.VoiceId, Culture);
}

// Names the voice that would speak now. With Windows voices that depends on the current culture,
// so the same lookup as for speech is made and the matching entry's name returned.
FText UNorvaSettingsCoreUINarrationSubsystem::GetVoiceInUse() const
{
	if (!GetActiveVoice())
	{
		return FText::GetEmpty();
	}
	if (ActiveVoice != WindowsVoice)
	{
		return ActiveVoice->GetDisplayName();
	}
	const FString Token = ResolveWindowsToken(CurrentCultureName());
	if (!Token.IsEmpty())
	{
		for (const FNorvaSettingsCoreUINarrationVoice& Voice : FNorvaSettingsCoreUIWindowsVoice::ListVoices())
		{
			// The token is the id without its "Windows:" prefix, so the end of the id is compared.
			if (Voice.Id.EndsWith(Token, ESearchCase::IgnoreCase))
			{
				return Voice.Name;
			}
		}
	}
	return ActiveVoice->GetDisplayName();
}

#undef LOCTEXT_NAMESPACE
