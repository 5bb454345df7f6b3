/*
 * Fills a list with cards that describe the framework's events and functions: title, category,
 * tooltip, the way to reach the member in Blueprint, a line of C++ and the pins. AddFrameworkCards
 * is one straight run of independent blocks. Each block fills a local pin list, builds a card
 * around it and hands that card to the catalog's AddCard together with the caller's array. Nothing
 * is read from the described classes: names, pins and snippets are literals, so a renamed member
 * or a changed parameter has to be carried over here.
 */
#include "NorvaLabSettingsCardCatalog.h"

#include "Events/NorvaLabCardSource.h"

// The texts share one localization namespace, so a key must be unique across the whole function.
// The title uses Class.Member, and the other texts add .Category, .Tooltip, .Way or the pin's name
// to it. Two members can thus both have a Value pin, while a pin named Tooltip or Way would clash
// with its own card's key.
#define CARD_TEXT(Key, Text) NSLOCTEXT("NorvaLabSettingsCardText", Key, Text)

// Within a class the blocks follow the alphabet by member name, for example ApplySettings,
// FindSetting, GetValue. A new card fits in at that place.
void NorvaLabSettings::AddFrameworkCards(TArray<FNorvaLabCard>& Cards)
{
	// Built anew on every call: after a change of culture the cards carry the new language's texts.
	{
		// An event without parameters still passes its list, here an empty one. MoveTemp gives the
		// array away, so Pins must not be read after AddCard; the braces end its life there and
		// let the next block declare a fresh one under the same name.
		TArray<FNorvaLabCardPin> Pins;
		// The class and member names are code identifiers and stay untranslated, as does the
		// snippet, since C++ reads the same in every language. Title, category, tooltip and way go
		// through CARD_TEXT.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsCoreUIThemeSubsystem", "OnThemeChangedDynamic", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.OnThemeChangedDynamic", "On Theme Changed Dynamic"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.OnThemeChangedDynamic.Category", "Norva Settings Core | UI"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.OnThemeChangedDynamic.Tooltip", "The theme, its contrast or its motion changed."),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.OnThemeChangedDynamic.Way", "Get Norva Settings Core UITheme Subsystem, then Bind Event to On Theme Changed Dynamic"),
			TEXT("Theme->OnThemeChangedDynamic.AddDynamic(this, &ThisClass::HandleThemeChangedDynamic);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The flag after the family gives the direction: true for a value the caller supplies,
		// false for one that the member hands out, be it a return value or an event's parameter.
		// Integer also serves for named choices, such as the Auto of this tooltip.
		Pins.Add(FNorvaLabCardPin("InDensity", ENorvaLabPinFamily::Integer, true, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetDensity.InDensity", "In Density")));
		// Call marks a member that is run for its effect, which is why the way ends in "then call"
		// and the title.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsCoreUIThemeSubsystem", "SetDensity", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetDensity", "Set Density"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetDensity.Category", "Norva Settings Core | UI"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetDensity.Tooltip", "Uses another density for the rest of the session; Auto goes back to the project's."),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetDensity.Way", "Get Norva Settings Core UITheme Subsystem, then call Set Density"),
			TEXT("Theme->SetDensity(InDensity);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// A Name fits here because the tooltip allows ids of the project's own beside the listed
		// templates. None is a meaningful argument: it ends the session's override instead of
		// choosing a layout.
		Pins.Add(FNorvaLabCardPin("LayoutId", ENorvaLabPinFamily::Name, true, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetLayout.LayoutId", "Layout Id")));
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsCoreUIThemeSubsystem", "SetLayout", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetLayout", "Set Layout"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetLayout.Category", "Norva Settings Core | UI"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetLayout.Tooltip", "Uses another layout template for the rest of the session (Tabs, Rail, Panel, Hub, Drawer, or an id of the project's own); None goes back to the project's."),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetLayout.Way", "Get Norva Settings Core UITheme Subsystem, then call Set Layout"),
			TEXT("Theme->SetLayout(LayoutId);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Null is a meaningful argument too. The value that goes back to the project's choice
		// differs by type, Auto for the density, None for the layout and null for the theme, so
		// each tooltip has to name its own.
		Pins.Add(FNorvaLabCardPin("NewTheme", ENorvaLabPinFamily::Object, true, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetTheme.NewTheme", "New Theme")));
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsCoreUIThemeSubsystem", "SetTheme", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetTheme", "Set Theme"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetTheme.Category", "Norva Settings Core | UI"),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetTheme.Tooltip", "Uses another theme for the rest of the session; null goes back to the one Project Settings resolve. Every open Norva widget restyles."),
			CARD_TEXT("NorvaSettingsCoreUIThemeSubsystem.SetTheme.Way", "Get Norva Settings Core UITheme Subsystem, then call Set Theme"),
			TEXT("Theme->SetTheme(NewTheme);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The pin keeps the C++ name bDone, while its label drops the prefix, as Blueprint does
		// for booleans. Cancel and a close from outside both arrive as false, so a listener cannot
		// tell these two apart by the pin.
		Pins.Add(FNorvaLabCardPin("bDone", ENorvaLabPinFamily::Boolean, false, CARD_TEXT("NorvaSettingsCalibrationScreen.OnCalibrationEnded.bDone", "Done")));
		// AddDynamic binds by function name, so the handler in an event's snippet must be a
		// UFUNCTION of the listening object, with parameters that match the pins: one bool here.
		// The handler's name is the event's with On replaced by Handle.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsCalibrationScreen", "OnCalibrationEnded", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsCalibrationScreen.OnCalibrationEnded", "On Calibration Ended"),
			CARD_TEXT("NorvaSettingsCalibrationScreen.OnCalibrationEnded.Category", "Norva | Settings | Screen"),
			CARD_TEXT("NorvaSettingsCalibrationScreen.OnCalibrationEnded.Tooltip", "Fires once when the screen ends: true for Done, false for Cancel or a close from outside."),
			CARD_TEXT("NorvaSettingsCalibrationScreen.OnCalibrationEnded.Way", "Get Norva Settings Calibration Screen, then Bind Event to On Calibration Ended"),
			TEXT("Calibration->OnCalibrationEnded.AddDynamic(this, &ThisClass::HandleCalibrationEnded);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// No pin tells how the screen finished. Done, Skip and the closing of the settings screen
		// behind More Settings arrive as the same signal, so a boot flow can go on from it but
		// must look elsewhere for the difference.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsFirstLaunchSubsystem", "OnFirstLaunchDone", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsFirstLaunchSubsystem.OnFirstLaunchDone", "On First Launch Done"),
			CARD_TEXT("NorvaSettingsFirstLaunchSubsystem.OnFirstLaunchDone.Category", "Norva | Settings | First Launch"),
			CARD_TEXT("NorvaSettingsFirstLaunchSubsystem.OnFirstLaunchDone.Tooltip", "The first-launch screen finished (Done, Skip, or the settings screen of More Settings closed): boot flows go on."),
			CARD_TEXT("NorvaSettingsFirstLaunchSubsystem.OnFirstLaunchDone.Way", "Get Norva Settings First Launch Subsystem, then Bind Event to On First Launch Done"),
			TEXT("FirstLaunch->OnFirstLaunchDone.AddDynamic(this, &ThisClass::HandleFirstLaunchDone);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// An output, since the listener receives the level and cannot set it here. A single level
		// is delivered, not a pair of before and after, so code that needs the earlier one has to
		// remember it.
		Pins.Add(FNorvaLabCardPin("Level", ENorvaLabPinFamily::Integer, false, CARD_TEXT("NorvaSettingsPerformanceSubsystem.OnOverlayLevelChanged.Level", "Level")));
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsPerformanceSubsystem", "OnOverlayLevelChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsPerformanceSubsystem.OnOverlayLevelChanged", "On Overlay Level Changed"),
			CARD_TEXT("NorvaSettingsPerformanceSubsystem.OnOverlayLevelChanged.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsPerformanceSubsystem.OnOverlayLevelChanged.Tooltip", "The overlay level changed."),
			CARD_TEXT("NorvaSettingsPerformanceSubsystem.OnOverlayLevelChanged.Way", "Get Norva Settings Performance Subsystem, then Bind Event to On Overlay Level Changed"),
			TEXT("Performance->OnOverlayLevelChanged.AddDynamic(this, &ThisClass::HandleOverlayLevelChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The event says that the values are there, not what they are, hence no pins. As it also
		// fires away from the server, a handler must not take its call as proof that it runs with
		// authority.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsServerValuesComponent", "OnOwnerValuesArrived", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsServerValuesComponent.OnOwnerValuesArrived", "On Owner Values Arrived"),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnOwnerValuesArrived.Category", "Norva | Settings | Network"),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnOwnerValuesArrived.Tooltip", "The player's own values reached the server (on every machine that sees the player state)."),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnOwnerValuesArrived.Way", "Get Norva Settings Server Values, then Bind Event to On Owner Values Arrived"),
			TEXT("ServerValues->OnOwnerValuesArrived.AddDynamic(this, &ThisClass::HandleOwnerValuesArrived);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Pins are added in the order of the delegate's parameters, and a handler takes them in
		// that order: the tag first, then the value. A gameplay tag is a struct in Unreal, which
		// puts it in the Struct family.
		Pins.Add(FNorvaLabCardPin("SettingTag", ENorvaLabPinFamily::Struct, false, CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged.SettingTag", "Setting Tag")));
		Pins.Add(FNorvaLabCardPin("Value", ENorvaLabPinFamily::String, false, CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged.Value", "Value")));
		// Who hears this depends on the setting. A third player's machine gets it for All Players
		// settings alone, so silence there does not prove that the value stayed the same.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsServerValuesComponent", "OnServerValueChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged", "On Server Value Changed"),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged.Category", "Norva | Settings | Network"),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged.Tooltip", "A shared value changed: on the server, on the player's machine, and for All Players settings on every machine."),
			CARD_TEXT("NorvaSettingsServerValuesComponent.OnServerValueChanged.Way", "Get Norva Settings Server Values, then Bind Event to On Server Value Changed"),
			TEXT("ServerValues->OnServerValueChanged.AddDynamic(this, &ThisClass::HandleServerValueChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// A function's result uses the pin name ReturnValue and counts as an output. This one is
		// no success flag: true means that a confirmation is now due, and false that none is.
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::Boolean, false, CARD_TEXT("NorvaSettingsSubsystem.ApplySettings.ReturnValue", "Return Value")));
		// A caller that gets true has a second step ahead, and the time allowed for it comes
		// through OnConfirmationStarted, not through this call.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "ApplySettings", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsSubsystem.ApplySettings", "Apply Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.ApplySettings.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.ApplySettings.Tooltip", "Applies the values waiting for Apply and saves them. Returns true when the player must now confirm (see On Confirmation Started)."),
			CARD_TEXT("NorvaSettingsSubsystem.ApplySettings.Way", "Get Norva Settings Subsystem, then call Apply Settings"),
			TEXT("const bool Result = Settings->ApplySettings();"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The input is listed before the return value, as in the other cards that have both.
		Pins.Add(FNorvaLabCardPin("SettingTag", ENorvaLabPinFamily::Struct, true, CARD_TEXT("NorvaSettingsSubsystem.FindSetting.SettingTag", "Setting Tag")));
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::Object, false, CARD_TEXT("NorvaSettingsSubsystem.FindSetting.ReturnValue", "Return Value")));
		// Pure marks a read: its Blueprint node has no execution pins and is evaluated when its
		// output is needed, so the way leaves out the word "call". Null for an unknown tag means
		// that the result needs a check before use. The snippet's pointer is const, so the
		// definition can be read through it but not edited.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "FindSetting", ENorvaLabCardKind::Pure, CARD_TEXT("NorvaSettingsSubsystem.FindSetting", "Find Setting"),
			CARD_TEXT("NorvaSettingsSubsystem.FindSetting.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.FindSetting.Tooltip", "The setting's definition (name, description, kind), or null for an unknown tag."),
			CARD_TEXT("NorvaSettingsSubsystem.FindSetting.Way", "Get Norva Settings Subsystem, then Find Setting"),
			TEXT("const UNorvaSetting* Result = Settings->FindSetting(SettingTag);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		Pins.Add(FNorvaLabCardPin("SettingTag", ENorvaLabPinFamily::Struct, true, CARD_TEXT("NorvaSettingsSubsystem.GetValue.SettingTag", "Setting Tag")));
		// One String pin serves each kind of setting, whether a toggle, a number or a choice. The
		// reader has to turn the text into the type it needs.
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::String, false, CARD_TEXT("NorvaSettingsSubsystem.GetValue.ReturnValue", "Return Value")));
		// The title differs from the C++ name here. The way must use the title, Get Setting Value,
		// because Blueprint shows that one, while the snippet must use GetValue or it would not
		// compile.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "GetValue", ENorvaLabCardKind::Pure, CARD_TEXT("NorvaSettingsSubsystem.GetValue", "Get Setting Value"),
			CARD_TEXT("NorvaSettingsSubsystem.GetValue.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.GetValue.Tooltip", "The value of a setting in its text form (true, 0.5, an option Id). Empty for an unknown tag."),
			CARD_TEXT("NorvaSettingsSubsystem.GetValue.Way", "Get Norva Settings Subsystem, then Get Setting Value"),
			TEXT("const FString Result = Settings->GetValue(SettingTag);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The outcome is one of the five named cases in the tooltip, filed under Integer like the
		// density above.
		Pins.Add(FNorvaLabCardPin("Result", ENorvaLabPinFamily::Integer, false, CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationEnded.Result", "Result")));
		// Superseded closes this player's dialog although the player chose nothing, because the
		// decision has passed to someone else. A handler should therefore close the dialog for
		// each result, not just for Confirmed and Reverted, and use the pin only for what differs
		// afterwards.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnConfirmationEnded", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationEnded", "On Confirmation Ended"),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationEnded.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationEnded.Tooltip", "The confirmation ended (close the dialog): Confirmed, Reverted, TimedOut, Cancelled, or Superseded when another player applied Shared changes first and now decides for both."),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationEnded.Way", "Get Norva Settings Subsystem, then Bind Event to On Confirmation Ended"),
			TEXT("Settings->OnConfirmationEnded.AddDynamic(this, &ThisClass::HandleConfirmationEnded);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The event brings the length of the countdown with it, so a dialog can show the seconds
		// without asking the subsystem. Running out is reported by the other event, as TimedOut.
		Pins.Add(FNorvaLabCardPin("TimeoutSeconds", ENorvaLabPinFamily::Float, false, CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationStarted.TimeoutSeconds", "Timeout Seconds")));
		// This event opens the dialog and OnConfirmationEnded closes it, so a listener needs both.
		// Binding them before ApplySettings is called avoids missing the start.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnConfirmationStarted", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationStarted", "On Confirmation Started"),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationStarted.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationStarted.Tooltip", "This player must confirm new values within the given seconds (show the keep-or-revert dialog)."),
			CARD_TEXT("NorvaSettingsSubsystem.OnConfirmationStarted.Way", "Get Norva Settings Subsystem, then Bind Event to On Confirmation Started"),
			TEXT("Settings->OnConfirmationStarted.AddDynamic(this, &ThisClass::HandleConfirmationStarted);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// No pin names the changed key, so a listener rebuilds its whole list. The same handler
		// also covers a list that was built before the keys were available, because their arrival
		// fires the event too.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnControlsChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnControlsChanged", "On Controls Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnControlsChanged.Category", "Norva | Settings | Controls"),
			CARD_TEXT("NorvaSettingsSubsystem.OnControlsChanged.Tooltip", "The player's keys changed, or became available (rebuild the controls list)."),
			CARD_TEXT("NorvaSettingsSubsystem.OnControlsChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Controls Changed"),
			TEXT("Settings->OnControlsChanged.AddDynamic(this, &ThisClass::HandleControlsChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Method and gamepad family arrive together, in this order, even when just one of them
		// changed. Moving from one family of gamepad to another thus needs no event of its own,
		// and a handler should read both pins before it picks the prompts.
		Pins.Add(FNorvaLabCardPin("InputMethod", ENorvaLabPinFamily::Integer, false, CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged.InputMethod", "Input Method")));
		Pins.Add(FNorvaLabCardPin("GamepadFamily", ENorvaLabPinFamily::Integer, false, CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged.GamepadFamily", "Gamepad Family")));
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnInputMethodChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged", "On Input Method Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged.Category", "Norva | Settings | Controls"),
			CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged.Tooltip", "The input method or the gamepad family changed (switch the prompts)."),
			CARD_TEXT("NorvaSettingsSubsystem.OnInputMethodChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Input Method Changed"),
			TEXT("Settings->OnInputMethodChanged.AddDynamic(this, &ThisClass::HandleInputMethodChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// One signal covers two causes, a switch of the active profile and a change of the list,
		// with no pin to tell them apart. A listener refreshes both, and must not conclude from
		// the event that this player's own profile moved.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnProfilesChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnProfilesChanged", "On Profiles Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnProfilesChanged.Category", "Norva | Settings | Profiles"),
			CARD_TEXT("NorvaSettingsSubsystem.OnProfilesChanged.Tooltip", "This player's active profile changed, or the list did (a new name, another player's switch)."),
			CARD_TEXT("NorvaSettingsSubsystem.OnProfilesChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Profiles Changed"),
			TEXT("Settings->OnProfilesChanged.AddDynamic(this, &ThisClass::HandleProfilesChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Easily confused with OnServerValueChanged. That event sits on the server values
		// component and carries a tag and a value; this one sits on the settings subsystem,
		// carries nothing, and also covers joining and leaving a game. A listener has to read
		// again what it shows.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnServerValuesChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnServerValuesChanged", "On Server Values Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnServerValuesChanged.Category", "Norva | Settings | Network"),
			CARD_TEXT("NorvaSettingsSubsystem.OnServerValuesChanged.Tooltip", "What the game's server keeps of this player's shared settings changed (a setting's Network Share), or the player joined or left a game. Read what a row shows with the settings screen; read values with Find Norva Settings Server Values."),
			CARD_TEXT("NorvaSettingsSubsystem.OnServerValuesChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Server Values Changed"),
			TEXT("Settings->OnServerValuesChanged.AddDynamic(this, &ThisClass::HandleServerValuesChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The pins look like those of OnServerValueChanged, yet their label keys start with this
		// member's name, so a label edited here leaves the other card as it is.
		Pins.Add(FNorvaLabCardPin("SettingTag", ENorvaLabPinFamily::Struct, false, CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged.SettingTag", "Setting Tag")));
		Pins.Add(FNorvaLabCardPin("Value", ENorvaLabPinFamily::String, false, CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged.Value", "Value")));
		// Changes of different settings come through this one event, so a handler compares
		// SettingTag before it uses Value. For the marker colour, the text would be an option Id
		// such as Cyan.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnSettingChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged", "On Setting Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged.Tooltip", "A setting's value changed (this player's own, or a shared one changed by anyone)."),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Setting Changed"),
			TEXT("Settings->OnSettingChanged.AddDynamic(this, &ThisClass::HandleSettingChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Id and label follow the rule of bDone: the prefix stays in the first and is dropped in
		// the second. The flag comes with the finished Apply or Reset, so one notice can serve the
		// whole batch.
		Pins.Add(FNorvaLabCardPin("bRestartRequired", ENorvaLabPinFamily::Boolean, false, CARD_TEXT("NorvaSettingsSubsystem.OnSettingsApplied.bRestartRequired", "Restart Required")));
		// Apply and Reset both end here, and the pin does not say which of them it was.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnSettingsApplied", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnSettingsApplied", "On Settings Applied"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsApplied.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsApplied.Tooltip", "This player's Apply or Reset finished."),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsApplied.Way", "Get Norva Settings Subsystem, then Bind Event to On Settings Applied"),
			TEXT("Settings->OnSettingsApplied.AddDynamic(this, &ThisClass::HandleSettingsApplied);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// Stands beside OnSettingChanged because no value has to move: unplugging an audio device
		// can take an option away while no value event fires. Without a tag to narrow it down, the
		// listener refreshes everything it shows of the settings.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "OnSettingsAvailabilityChanged", ENorvaLabCardKind::Event, CARD_TEXT("NorvaSettingsSubsystem.OnSettingsAvailabilityChanged", "On Settings Availability Changed"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsAvailabilityChanged.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsAvailabilityChanged.Tooltip", "Settings may have appeared or gone, or their options or facts changed, without a value change: an audio device was plugged in or out, a setting user registered. Refresh what you show of the settings."),
			CARD_TEXT("NorvaSettingsSubsystem.OnSettingsAvailabilityChanged.Way", "Get Norva Settings Subsystem, then Bind Event to On Settings Availability Changed"),
			TEXT("Settings->OnSettingsAvailabilityChanged.AddDynamic(this, &ThisClass::HandleSettingsAvailabilityChanged);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The inputs keep the order of the snippet's arguments, SetValue(SettingTag, Value), and
		// the return value closes the list.
		Pins.Add(FNorvaLabCardPin("SettingTag", ENorvaLabPinFamily::Struct, true, CARD_TEXT("NorvaSettingsSubsystem.SetValue.SettingTag", "Setting Tag")));
		Pins.Add(FNorvaLabCardPin("Value", ENorvaLabPinFamily::String, true, CARD_TEXT("NorvaSettingsSubsystem.SetValue.Value", "Value")));
		// False means that the text did not suit the setting. True does not yet mean that the
		// value is in effect: a setting that waits for Apply changes the game only after
		// ApplySettings.
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::Boolean, false, CARD_TEXT("NorvaSettingsSubsystem.SetValue.ReturnValue", "Return Value")));
		// Value takes the same text form that GetValue returns, so "true", "0.5" or an option Id
		// can be read, kept and set again.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubsystem", "SetValue", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsSubsystem.SetValue", "Set Setting Value"),
			CARD_TEXT("NorvaSettingsSubsystem.SetValue.Category", "Norva | Settings"),
			CARD_TEXT("NorvaSettingsSubsystem.SetValue.Tooltip", "Changes a setting from its text form. Immediate settings take effect at once; others wait for Apply. False when the value is not valid for the setting."),
			CARD_TEXT("NorvaSettingsSubsystem.SetValue.Way", "Get Norva Settings Subsystem, then call Set Setting Value"),
			TEXT("const bool Result = Settings->SetValue(SettingTag, Value);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The line and its speaker travel in one Struct pin, so the card needs no separate pin for
		// either.
		Pins.Add(FNorvaLabCardPin("Cue", ENorvaLabPinFamily::Struct, true, CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.Cue", "Cue")));
		// With a Duration of 3 the line ends after three seconds, unless the project's minimum
		// time is longer. With 0 nothing ends it by time, and the caller has to stop it.
		Pins.Add(FNorvaLabCardPin("Duration", ENorvaLabPinFamily::Float, true, CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.Duration", "Duration")));
		// The number is the line's id, not a count or a success flag. A caller that passes 0 as
		// Duration must keep it, or it has nothing to give to Stop Norva Subtitle.
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::Integer, false, CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.ReturnValue", "Return Value")));
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsSubtitleSubsystem", "QueueSubtitle", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle", "Queue Norva Subtitle"),
			CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.Category", "Norva | Settings | Subtitles"),
			CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.Tooltip", "Shows a line on Norva's subtitle display, with its speaker. Duration above 0 ends it after that many seconds; 0 keeps it until Stop Norva Subtitle. Every line stays at least Project Settings' minimum time, longer for long lines. Returns the line's id for Stop Norva Subtitle."),
			CARD_TEXT("NorvaSettingsSubtitleSubsystem.QueueSubtitle.Way", "Get Norva Settings Subtitle Subsystem, then call Queue Norva Subtitle"),
			TEXT("const int32 Result = Subtitles->QueueSubtitle(Cue, Duration);"), MoveTemp(Pins)));
	}
	{
		TArray<FNorvaLabCardPin> Pins;
		// The screen comes back whether it was just opened or was open before, so a returned
		// object is no sign of a new one. One-time setup on the result needs its own check.
		Pins.Add(FNorvaLabCardPin("ReturnValue", ENorvaLabPinFamily::Object, false, CARD_TEXT("NorvaSettingsUISubsystem.OpenSettings.ReturnValue", "Return Value")));
		// A repeated call does not bring the settings screen to the front: a question or key
		// capture above it stays on top.
		NorvaLabCardCatalog::AddCard(Cards, FNorvaLabCard("NorvaSettingsUISubsystem", "OpenSettings", ENorvaLabCardKind::Call, CARD_TEXT("NorvaSettingsUISubsystem.OpenSettings", "Open Settings"),
			CARD_TEXT("NorvaSettingsUISubsystem.OpenSettings.Category", "Norva | Settings | Screen"),
			CARD_TEXT("NorvaSettingsUISubsystem.OpenSettings.Tooltip", "Opens the settings screen (Project Settings' class, or the built-in one) on top of the player's screens. When it is open already, returns that screen and opens no second one; screens above it (its questions, key capture) stay."),
			CARD_TEXT("NorvaSettingsUISubsystem.OpenSettings.Way", "Get Norva Settings UISubsystem, then call Open Settings"),
			TEXT("const UNorvaSettingsScreen* Result = SettingsUI->OpenSettings();"), MoveTemp(Pins)));
	}
}

#undef CARD_TEXT
