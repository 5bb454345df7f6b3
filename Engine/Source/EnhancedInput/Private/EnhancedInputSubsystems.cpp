/*
 * Turns a local player's applied mapping contexts, with the player's own key choices laid over
 * them, into the flat mapping list that the player input evaluates. Changes to contexts, input
 * mode tags or user settings mark a rebuild as pending and build at once if the controller has its
 * input object. Otherwise the request waits for a later RebuildControlMappingsIfPending, which the
 * player input calls on evaluation. A rebuild replaces the whole list, so the state of running
 * triggers is carried from the old mappings to the new ones.
 */
#include "EnhancedInputSubsystems.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"
#include "PlayerMappableKeySettings.h"
#include "UserSettings/EnhancedInputUserSettings.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
/**
 * Hands each trigger of the rebuilt mappings the state of the one it
 * replaces: a mapping of the same action to the same key (the n-th such
 * mapping the n-th old one), the trigger at the same place, of the same class.
 * A replaced mapping still ignoring its held key goes on ignoring it. Tells
 * which of the rebuilt mappings replace one.
 */
std::vector<bool> CarryTriggerStates(const TArray<FEnhancedActionKeyMapping>& Old, TArray<FEnhancedActionKeyMapping>& Built)
{
	std::vector<bool> Replaces(Built.size(), false);
	// Indices are stored in list order, so the first match below is the earliest old mapping still
	// unclaimed.
	std::unordered_map<const UInputAction*, std::vector<size_t>> OldByAction;
	for (size_t I = 0; I < Old.size(); ++I)
	{
		OldByAction[Old[I].Action.Get()].push_back(I);
	}
	for (size_t BuiltIndex = 0; BuiltIndex < Built.size(); ++BuiltIndex)
	{
		FEnhancedActionKeyMapping& Mapping = Built[BuiltIndex];
		const auto Candidates = OldByAction.find(Mapping.Action.Get());
		if (Candidates == OldByAction.end())
		{
			continue;
		}
		std::vector<size_t>& Indices = Candidates->second;
		const auto Match = std::find_if(Indices.begin(), Indices.end(), [&](size_t I) { return Old[I].Key == Mapping.Key; });
		if (Match == Indices.end())
		{
			continue;
		}
		const FEnhancedActionKeyMapping& Previous = Old[*Match];
		// Each old mapping is claimed once. If an action had Space twice and now has it three
		// times, the first two take over old states and the third counts as new.
		Indices.erase(Match);
		Replaces[BuiltIndex] = true;
		Mapping.bShouldBeIgnored = Previous.bShouldBeIgnored;
		// Only places present in both lists are compared: with two old triggers and three new
		// ones, the third starts fresh.
		for (size_t T = 0; T < std::min(Previous.Triggers.size(), Mapping.Triggers.size()); ++T)
		{
			const UInputTrigger* From = Previous.Triggers[T].Get();
			UInputTrigger* To = Mapping.Triggers[T].Get();
			if (From && To && From != To && From->GetClass() == To->GetClass())
			{
				To->CopyStateFrom(From);
			}
		}
	}
	return Replaces;
}
} // namespace

void UEnhancedInputLocalPlayerSubsystem::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEnhancedInputLocalPlayerSubsystem* This = static_cast<UEnhancedInputLocalPlayerSubsystem*>(InThis);
	// Reports the contexts to the garbage collector, so they stay alive while they are applied.
	for (FAppliedContext& Applied : This->AppliedContexts)
	{
		Collector.AddReferencedObject(Applied.Context, This);
	}
}

void UEnhancedInputLocalPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Pending from the start, so the first call that finds an input object builds the list even if
	// no context was added.
	bMappingRebuildPending = true;
	InitializeUserSettings();
}

void UEnhancedInputLocalPlayerSubsystem::InitializeUserSettings()
{
	// Safe to repeat: it does nothing once settings exist, and while the input object is missing
	// it leaves the work to the next RebuildControlMappingsIfPending.
	if (UserSettings || !GetDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings || !GetPlayerInput())
	{
		return;
	}
	UserSettings = UEnhancedInputUserSettings::LoadOrCreateSettings(GetLocalPlayer());
	if (UserSettings)
	{
		UserSettings->OnSettingsChanged.AddUniqueDynamic(this, &UEnhancedInputLocalPlayerSubsystem::HandleUserSettingsChanged);
		UserSettings->OnKeyProfileChanged.AddUniqueDynamic(this, &UEnhancedInputLocalPlayerSubsystem::HandleKeyProfileChanged);
		// The loaded profile may move keys, so a list built without it is out of date.
		bMappingRebuildPending = true;
		OnUserSettingsInitialized.Broadcast(UserSettings);
	}
}

void UEnhancedInputLocalPlayerSubsystem::Deinitialize()
{
	if (UserSettings)
	{
		// Unhooked so that a settings object still in use elsewhere does not call back into a
		// closed subsystem.
		UserSettings->OnSettingsChanged.RemoveDynamic(this, &UEnhancedInputLocalPlayerSubsystem::HandleUserSettingsChanged);
		UserSettings->OnKeyProfileChanged.RemoveDynamic(this, &UEnhancedInputLocalPlayerSubsystem::HandleKeyProfileChanged);
	}
	AppliedContexts.clear();
	Super::Deinitialize();
}

void UEnhancedInputLocalPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// The controller makes its input object after telling the player, so the build waits for it.
	RequestRebuildControlMappings();
}

// Null when there is no player, no controller, no input object yet, or an input object of another
// class.
UEnhancedPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get()) : nullptr;
}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority,
	const FModifyContextOptions& Options)
{
	if (!MappingContext)
	{
		return;
	}
	auto Found = std::find_if(AppliedContexts.begin(), AppliedContexts.end(),
		[&](const FAppliedContext& Applied) { return Applied.Context.Get() == MappingContext; });
	if (Found != AppliedContexts.end())
	{
		// Adding a context again changes its priority but keeps its place in the list, which
		// decides ties between equal priorities.
		Found->Priority = Priority;
	}
	else
	{
		AppliedContexts.push_back({const_cast<UInputMappingContext*>(MappingContext), Priority});
	}
	if (Options.bNotifyUserSettings && UserSettings)
	{
		// Registered before the rebuild, because the rebuild looks up the player's rows in the
		// active profile.
		UserSettings->RegisterInputMappingContext(MappingContext);
	}
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options)
{
	std::erase_if(AppliedContexts, [&](const FAppliedContext& Applied) { return Applied.Context.Get() == MappingContext; });
	if (Options.bNotifyUserSettings && UserSettings)
	{
		UserSettings->UnregisterInputMappingContext(MappingContext);
	}
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::AddTagToInputMode(const FGameplayTag& Tag, const FModifyContextOptions& Options)
{
	if (Tag.IsValid() && !InputMode.HasTagExact(Tag))
	{
		InputMode.AddTag(Tag);
		RequestRebuildControlMappings(Options);
	}
}

void UEnhancedInputLocalPlayerSubsystem::RemoveTagFromInputMode(const FGameplayTag& Tag, const FModifyContextOptions& Options)
{
	if (InputMode.RemoveTag(Tag))
	{
		RequestRebuildControlMappings(Options);
	}
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings()
{
	AppliedContexts.clear();
	RequestRebuildControlMappings();
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const
{
	for (const FAppliedContext& Applied : AppliedContexts)
	{
		if (MappingContext && Applied.Context.Get() == MappingContext)
		{
			// Written only on a match; on false the caller's value is left as it was.
			OutFoundPriority = Applied.Priority;
			return true;
		}
	}
	return false;
}

TArray<const UInputMappingContext*> UEnhancedInputLocalPlayerSubsystem::GetAppliedMappingContexts() const
{
	TArray<FAppliedContext> Sorted = AppliedContexts;
	// Highest priority first, and the stable sort keeps the order of adding for ties: A(0), B(5),
	// C(5) gives B, C, A.
	std::stable_sort(Sorted.begin(), Sorted.end(), [](const FAppliedContext& A, const FAppliedContext& B) { return A.Priority > B.Priority; });
	TArray<const UInputMappingContext*> Out;
	for (const FAppliedContext& Applied : Sorted)
	{
		if (const UInputMappingContext* Context = Applied.Context.Get())
		{
			Out.push_back(Context);
		}
	}
	return Out;
}

void UEnhancedInputLocalPlayerSubsystem::RequestRebuildControlMappings(const FModifyContextOptions& Options)
{
	bMappingRebuildPending = true;
	// The option adds up over requests until a rebuild happens, so a later request without it does
	// not cancel an earlier one still waiting.
	bIgnorePressedKeysOnRebuild = bIgnorePressedKeysOnRebuild || Options.bIgnoreAllPressedKeysUntilRelease;
	// Building at once keeps queries answering what was just asked for.
	RebuildControlMappingsIfPending();
}

void UEnhancedInputLocalPlayerSubsystem::RebuildControlMappingsIfPending()
{
	// Comes first because loading the settings can itself mark a rebuild as pending, and this
	// build should already use the player's keys.
	InitializeUserSettings();
	if (bMappingRebuildPending && GetPlayerInput())
	{
		RebuildControlMappings();
	}
}

void UEnhancedInputLocalPlayerSubsystem::HandleUserSettingsChanged(UEnhancedInputUserSettings*) { RequestRebuildControlMappings(); }

void UEnhancedInputLocalPlayerSubsystem::HandleKeyProfileChanged(UEnhancedPlayerMappableKeyProfile*) { RequestRebuildControlMappings(); }

void UEnhancedInputLocalPlayerSubsystem::RebuildControlMappings()
{
	UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	if (!PlayerInput)
	{
		return;
	}
	// Cleared only once an input object is found, so a call that comes too early leaves the
	// request standing.
	bMappingRebuildPending = false;
	const UEnhancedPlayerMappableKeyProfile* Profile = UserSettings ? UserSettings->GetActiveKeyProfile() : nullptr;
	const FString ProfileId = Profile ? Profile->GetProfileIdString() : FString();

	// Each mapping gets its own trigger objects, so a hold timed on one key never leaks into another.
	auto CopyTriggers = [&](const TArray<TObjectPtr<UInputTrigger>>& From, TArray<TObjectPtr<UInputTrigger>>& To) {
		for (const TObjectPtr<UInputTrigger>& Trigger : From)
		{
			if (Trigger)
			{
				// The source trigger is the template, so its settings carry over to the copy. Null
				// entries are dropped.
				To.push_back(NewObject<UInputTrigger>(PlayerInput, Trigger->GetClass(), NAME_None, RF_NoFlags, Trigger.Get()));
			}
		}
	};

	TArray<FEnhancedActionKeyMapping> Built;
	std::unordered_set<FKey> TakenByHigherContext;
	for (const UInputMappingContext* Context : GetAppliedMappingContexts())
	{
		// Keys of the current context are collected apart, so mappings within it may share a key.
		// If a priority 1 context maps Space to two actions, both stay, while Space in a priority
		// 0 context is dropped. Between equal priorities the context added first wins.
		std::unordered_set<FKey> UsedHere;
		for (const FEnhancedActionKeyMapping& Source : ProfileId.empty() ? Context->GetMappings() : Context->GetMappingsForProfile(ProfileId))
		{
			if (!Source.Action)
			{
				continue;
			}
			FEnhancedActionKeyMapping Mapping = Source;
			const FName Name = Source.GetMappingName();
			const FKeyMappingRow* Row = Profile && !Name.IsNone() ? Profile->FindKeyMappingRow(Name) : nullptr;
			if (Row)
			{
				for (const FPlayerKeyMapping& PlayerMapping : Row->Mappings)
				{
					// A row can hold several keys, so the default key picks the one meant. If the
					// row moves default Space to F, the Space mapping becomes F and the gamepad
					// mapping of the same name keeps its own key.
					if (PlayerMapping.GetDefaultKey() == Source.Key)
					{
						Mapping.Key = PlayerMapping.GetCurrentKey();
						break;
					}
				}
			}
			// A key that a context of higher priority uses is consumed there.
			if (!Mapping.Key.IsValid() || TakenByHigherContext.count(Mapping.Key))
			{
				// The test uses the key after the player's change, so a mapping whose current key
				// is invalid drops out and frees its default key for lower contexts.
				continue;
			}
			UsedHere.insert(Mapping.Key);
			// The list is refilled with the mapping's triggers first and the action's after them.
			// CarryTriggerStates pairs triggers by place, so this order must stay the same between
			// rebuilds.
			Mapping.Triggers.clear();
			CopyTriggers(Source.Triggers, Mapping.Triggers);
			CopyTriggers(Source.Action->Triggers, Mapping.Triggers);
			Built.push_back(std::move(Mapping));
		}
		TakenByHigherContext.insert(UsedHere.begin(), UsedHere.end());
	}
	// A press or a hold in progress goes on in the new trigger objects.
	const std::vector<bool> Replaces = CarryTriggerStates(PlayerInput->GetEnhancedActionMappings(), Built);
	if (bIgnorePressedKeysOnRebuild)
	{
		// A key already held when its mapping came in acts only from its next press.
		for (size_t Index = 0; Index < Built.size(); ++Index)
		{
			// Mappings that replace an old one are left out, so a key held for walking goes on
			// walking through the rebuild.
			if (!Replaces[Index] && PlayerInput->IsPressed(Built[Index].Key))
			{
				Built[Index].bShouldBeIgnored = true;
			}
		}
	}
	bIgnorePressedKeysOnRebuild = false;
	// Handed over last, since the steps above still read the old list from the player input.
	PlayerInput->SetEnhancedActionMappings(std::move(Built));
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
	TArray<FKey> Keys;
	// A query can run a rebuild that is still pending, so the answer reflects the latest contexts.
	const_cast<UEnhancedInputLocalPlayerSubsystem*>(this)->RebuildControlMappingsIfPending();
	const UEnhancedPlayerInput* PlayerInput = GetPlayerInput();
	if (!PlayerInput || !Action)
	{
		return Keys;
	}
	for (const FEnhancedActionKeyMapping& Mapping : PlayerInput->GetEnhancedActionMappings())
	{
		if (Mapping.Action.Get() == Action && std::find(Keys.begin(), Keys.end(), Mapping.Key) == Keys.end())
		{
			Keys.push_back(Mapping.Key);
		}
	}
	return Keys;
}

void UEnhancedInputLocalPlayerSubsystem::InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
	const TArray<UInputModifier*>& Modifiers, const TArray<UInputTrigger*>& Triggers)
{
	if (UEnhancedPlayerInput* PlayerInput = GetPlayerInput())
	{
		PlayerInput->InjectInputForAction(Action, RawValue, Modifiers, Triggers);
	}
}
