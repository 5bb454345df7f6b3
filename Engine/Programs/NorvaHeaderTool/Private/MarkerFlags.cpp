/*
 * Resolves the specifiers of one marker against a constant table into flag names, metadata pairs,
 * a config name, an event kind and the name of an overridden event. ResolveSpecifiers finds each
 * word by marker kind and spelling, checks whether it may carry a value, adds the row's flags and
 * then runs the row's action. Rules that concern several specifiers wait until after the loop,
 * because the words may come in any order. A fault leaves as an FHeaderError with a line, so a
 * caller gets either a complete result or none.
 */
#include "HeaderModel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// The one table from the engine's specifier words to what the registration
// records. A word missing here is a build error, so a misspelling never
// silently drops a flag.

namespace NorvaHeaderTool
{
namespace
{
// One bit for each marker kind, so that a row can serve several kinds and the lookup needs a
// single mask test. ResolveSpecifiers builds its bit with the same shift, so the two must stay in
// step.
enum EKinds : unsigned
{
	K_Class = 1u << unsigned(EMarker::Class),
	K_Interface = 1u << unsigned(EMarker::Interface),
	K_Struct = 1u << unsigned(EMarker::Struct),
	K_Enum = 1u << unsigned(EMarker::Enum),
	K_Entry = 1u << unsigned(EMarker::EnumEntry),
	K_Property = 1u << unsigned(EMarker::Property),
	K_Function = 1u << unsigned(EMarker::Function),
	K_Types = K_Class | K_Interface | K_Struct | K_Enum,
	K_All = K_Types | K_Entry | K_Property | K_Function,
};

// Whether a specifier may be written with a value. ResolveSpecifiers refuses a missing value for
// Required and a written one for None.
enum class EValue
{
	None,     // Word
	Required, // Word=Value
	Optional,
};

// What a matched row does besides adding its flags. The flags go in first for every action, so
// BlueprintNativeEvent yields both its two flag names and an event kind.
enum class EAction
{
	Flags,
	ConfigName,         // Config=Game on a class
	Meta,               // recorded as metadata (MetaKey=Value, or MetaKey=MetaValue without a value)
	MetaList,           // meta=(Key=Value, Key)
	NativeEvent,        // BlueprintNativeEvent: Name() runs a script override or Name_Implementation()
	ImplementableEvent, // BlueprintImplementableEvent: only a script override runs
	ScriptOverride,     // ScriptOverride=Event: this function is a script override of the super class's Event
	ServerCall,         // Server: Name() sends the call to the server, which runs Name_Implementation()
};

// Rows are filled by position, so the order of the fields matters. A row of three values, such as
// the one for Abstract, takes the defaults: no value allowed and nothing to do but add flags.
struct FRow
{
	unsigned Kinds;
	const char* Word;
	// May be empty but not null, since AddFlags reads up to the terminator.
	const char* Flags; // flag names joined by '|'
	EValue Value = EValue::None;
	EAction Action = EAction::Flags;
	// A row with EAction::Meta must set this: the metadata key is built from it without a null
	// check.
	const char* MetaKey = nullptr;
	// Used when the specifier was written without a value; null then gives an empty string.
	const char* MetaValue = nullptr;
};

// Searched from the top, and the first row that fits both kind and word wins, so two rows for one
// word must not share a kind bit. Config shows why the kind counts: on a class it requires a value
// and names the config, on a property it takes none and gives CPF_Config.
const FRow Table[] = {
	// Classes and interfaces
	{K_Class | K_Interface, "Abstract", "CLASS_Abstract"},
	{K_Class, "Config", "CLASS_Config", EValue::Required, EAction::ConfigName},
	{K_Class, "DefaultConfig", "CLASS_DefaultConfig"},
	{K_Class, "GlobalUserConfig", "CLASS_GlobalUserConfig"},
	{K_Class, "ProjectUserConfig", "CLASS_ProjectUserConfig"},
	{K_Class, "PerObjectConfig", "CLASS_PerObjectConfig"},
	{K_Class, "EditInlineNew", "CLASS_EditInlineNew"},
	{K_Class, "DefaultToInstanced", "CLASS_DefaultToInstanced"},
	{K_Class, "CollapseCategories", "CLASS_CollapseCategories"},
	{K_Class, "Deprecated", "CLASS_Deprecated"},
	{K_Class, "Transient", "CLASS_Transient"},
	{K_Class, "Optional", "CLASS_Optional"},
	{K_Class, "Const", "CLASS_Const"},
	{K_Class, "NotPlaceable", "CLASS_NotPlaceable"},
	{K_Class | K_Interface, "MinimalAPI", "CLASS_MinimalAPI"},
	{K_Class, "HideDropdown", "CLASS_HideDropDown"},
	{K_Class | K_Interface, "Blueprintable", "", EValue::None, EAction::Meta, "IsBlueprintBase", "true"},
	{K_Class | K_Interface, "NotBlueprintable", "", EValue::None, EAction::Meta, "IsBlueprintBase", "false"},
	{K_Class | K_Struct | K_Enum, "BlueprintType", "", EValue::None, EAction::Meta, "BlueprintType", "true"},
	{K_Class | K_Struct, "NotBlueprintType", "", EValue::None, EAction::Meta, "NotBlueprintType", "true"},
	{K_Class, "ClassGroup", "", EValue::Required, EAction::Meta, "ClassGroupNames"},

	// Properties
	{K_Property, "EditAnywhere", "CPF_Edit"},
	{K_Property, "EditDefaultsOnly", "CPF_Edit|CPF_DisableEditOnInstance"},
	{K_Property, "EditInstanceOnly", "CPF_Edit|CPF_DisableEditOnTemplate"},
	{K_Property, "VisibleAnywhere", "CPF_Edit|CPF_EditConst"},
	{K_Property, "VisibleDefaultsOnly", "CPF_Edit|CPF_EditConst|CPF_DisableEditOnInstance"},
	{K_Property, "VisibleInstanceOnly", "CPF_Edit|CPF_EditConst|CPF_DisableEditOnTemplate"},
	{K_Property, "BlueprintReadWrite", "CPF_BlueprintVisible"},
	{K_Property, "BlueprintReadOnly", "CPF_BlueprintVisible|CPF_BlueprintReadOnly"},
	{K_Property, "BlueprintAssignable", "CPF_BlueprintAssignable"},
	{K_Property, "BlueprintCallable", "CPF_BlueprintCallable"},
	{K_Property, "BlueprintAuthorityOnly", "CPF_BlueprintAuthorityOnly"},
	{K_Property, "Config", "CPF_Config"},
	{K_Property, "GlobalConfig", "CPF_Config|CPF_GlobalConfig"},
	{K_Property, "Transient", "CPF_Transient"},
	{K_Property, "DuplicateTransient", "CPF_DuplicateTransient"},
	{K_Property, "SaveGame", "CPF_SaveGame"},
	{K_Property, "Instanced", "CPF_ExportObject|CPF_InstancedReference"},
	{K_Property, "Export", "CPF_ExportObject"},
	{K_Property, "NoClear", "CPF_NoClear"},
	{K_Property, "EditFixedSize", "CPF_EditFixedSize"},
	{K_Property, "AdvancedDisplay", "CPF_AdvancedDisplay"},
	{K_Property, "NonTransactional", "CPF_NonTransactional"},
	{K_Property, "Replicated", "CPF_Net"},
	{K_Property, "ReplicatedUsing", "CPF_Net|CPF_RepNotify", EValue::Required, EAction::Meta, "RepNotifyFunc"},

	// Functions
	{K_Function, "BlueprintCallable", "FUNC_BlueprintCallable"},
	{K_Function, "BlueprintPure", "FUNC_BlueprintCallable|FUNC_BlueprintPure"},
	{K_Function, "BlueprintNativeEvent", "FUNC_Event|FUNC_BlueprintEvent", EValue::None, EAction::NativeEvent},
	{K_Function, "BlueprintImplementableEvent", "FUNC_Event|FUNC_BlueprintEvent", EValue::None, EAction::ImplementableEvent},
	{K_Function, "BlueprintAuthorityOnly", "FUNC_BlueprintAuthorityOnly"},
	{K_Function, "BlueprintCosmetic", "FUNC_BlueprintCosmetic"},
	{K_Function, "Exec", "FUNC_Exec"},
	{K_Function, "ScriptOverride", "", EValue::Required, EAction::ScriptOverride},
	{K_Function, "Server", "FUNC_Net|FUNC_NetServer", EValue::None, EAction::ServerCall},
	{K_Function, "Reliable", "FUNC_NetReliable"},
	{K_Function, "WithValidation", "FUNC_NetValidate"},

	// Enumeration entries
	{K_Entry, "Hidden", "", EValue::None, EAction::Meta, "Hidden", ""},

	// Anything that documents
	{K_Class | K_Interface | K_Struct | K_Enum | K_Entry | K_Property | K_Function, "DisplayName", "", EValue::Required, EAction::Meta, "DisplayName"},
	{K_Entry | K_Property | K_Function, "ToolTip", "", EValue::Required, EAction::Meta, "ToolTip"},
	{K_Property | K_Function, "Category", "", EValue::Required, EAction::Meta, "Category"},
	{K_All, "meta", "", EValue::Required, EAction::MetaList},
};

// Ignores case, so "editanywhere" finds the row for EditAnywhere. Equal lengths are established
// first, which lets the loop index both strings with one counter.
bool SameWord(const char* A, const std::string& B)
{
	const size_t N = std::strlen(A);
	if (N != B.size())
	{
		return false;
	}
	for (size_t I = 0; I < N; ++I)
	{
		// tolower is undefined for negative values other than EOF, which a plain char above 127
		// can become; hence the casts.
		if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I])))
		{
			return false;
		}
	}
	return true;
}

// The marker as it is spelt in a header, for use in error messages.
const char* MarkerWord(EMarker Kind)
{
	switch (Kind)
	{
	case EMarker::Class: return "UCLASS";
	case EMarker::Interface: return "UINTERFACE";
	case EMarker::Struct: return "USTRUCT";
	case EMarker::Enum: return "UENUM";
	case EMarker::EnumEntry: return "UMETA";
	case EMarker::Property: return "UPROPERTY";
	case EMarker::Function: return "UFUNCTION";
	}
	return "marker";
}

// Splits Flags at '|' and appends each name that Out does not hold yet, keeping the order of first
// appearance. With CPF_Edit already present, "CPF_Edit|CPF_EditConst" adds only CPF_EditConst.
void AddFlags(std::vector<std::string>& Out, const char* Flags)
{
	std::string Current;
	// The loop has no end condition because the terminator must still pass through the body: it
	// closes the last name before the return.
	for (const char* C = Flags;; ++C)
	{
		if (*C == '|' || *C == '\0')
		{
			// An empty Flags string, as on rows that only record metadata, adds nothing.
			if (!Current.empty())
			{
				bool bSeen = false;
				for (const std::string& F : Out)
				{
					bSeen = bSeen || F == Current;
				}
				if (!bSeen)
				{
					Out.push_back(Current);
				}
			}
			Current.clear();
			if (*C == '\0')
			{
				return;
			}
		}
		else
		{
			Current += *C;
		}
	}
}
} // namespace

// Results accumulate over the specifiers: flags are merged without duplicates, metadata is
// appended in written order, and a later config name replaces an earlier one.
FResolvedSpecifiers ResolveSpecifiers(const FMarker& Marker)
{
	FResolvedSpecifiers Out;
	const unsigned Kind = 1u << unsigned(Marker.Kind);
	for (const FSpecifier& Spec : Marker.Specifiers)
	{
		const FRow* Found = nullptr;
		for (const FRow& Row : Table)
		{
			if ((Row.Kinds & Kind) && SameWord(Row.Word, Spec.Key))
			{
				Found = &Row;
				break;
			}
		}
		if (!Found)
		{
			// Faults of a single specifier carry that specifier's own line; the checks after the
			// loop use the marker's line, since they concern the combination.
			throw FHeaderError(Spec.Line, "unknown " + std::string(MarkerWord(Marker.Kind)) + " specifier '" + Spec.Key + "'");
		}
		if (Found->Value == EValue::Required && !Spec.bHasValue)
		{
			throw FHeaderError(Spec.Line, "specifier '" + Spec.Key + "' needs a value (" + Spec.Key + "=...)");
		}
		if (Found->Value == EValue::None && Spec.bHasValue)
		{
			throw FHeaderError(Spec.Line, "specifier '" + Spec.Key + "' takes no value");
		}
		AddFlags(Out.Flags, Found->Flags);
		switch (Found->Action)
		{
		case EAction::Flags:
			break;
		case EAction::ConfigName:
			Out.ConfigName = Spec.Value;
			break;
		case EAction::Meta:
			// A written value wins over the row's default: Category="Math" records Math, while
			// Blueprintable records IsBlueprintBase as "true".
			Out.Meta.emplace_back(Found->MetaKey, Spec.bHasValue ? Spec.Value : std::string(Found->MetaValue ? Found->MetaValue : ""));
			break;
		case EAction::MetaList:
			// The check for Required only proves that some value was written, so an empty list is
			// refused here.
			if (Spec.Meta.empty())
			{
				throw FHeaderError(Spec.Line, "meta takes a list: meta=(Key=Value)");
			}
			Out.Meta.insert(Out.Meta.end(), Spec.Meta.begin(), Spec.Meta.end());
			break;
		case EAction::NativeEvent:
		case EAction::ImplementableEvent:
			// Event still holds the choice of an earlier specifier, so a second event word is
			// refused, whichever of them came first. The Server case makes the same test.
			if (Out.Event != FResolvedSpecifiers::EEvent::None)
			{
				throw FHeaderError(Spec.Line, "a function is one kind of event");
			}
			Out.Event = Found->Action == EAction::NativeEvent ? FResolvedSpecifiers::EEvent::Native : FResolvedSpecifiers::EEvent::Implementable;
			break;
		case EAction::ScriptOverride:
			Out.ScriptOverrideOf = Spec.Value;
			break;
		case EAction::ServerCall:
			if (Out.Event != FResolvedSpecifiers::EEvent::None)
			{
				throw FHeaderError(Spec.Line, "a function is one kind of event");
			}
			Out.Event = FResolvedSpecifiers::EEvent::Server;
			break;
		}
	}
	// The ScriptOverride row adds no flags itself, so any flag found here came from another
	// specifier.
	if (!Out.ScriptOverrideOf.empty() && (Out.Event != FResolvedSpecifiers::EEvent::None || !Out.Flags.empty()))
	{
		throw FHeaderError(Marker.Line, "a script override takes the event's flags: give it no other specifier");
	}
	// Flags are compared as text, so the name must match the spelling in the table's Reliable row.
	if (Out.Event == FResolvedSpecifiers::EEvent::Server && std::find(Out.Flags.begin(), Out.Flags.end(), "FUNC_NetReliable") == Out.Flags.end())
	{
		// Unreliable calls are not modelled: every server call here is delivered in order.
		throw FHeaderError(Marker.Line, "a Server function must be Reliable");
	}
	if (Out.Event != FResolvedSpecifiers::EEvent::Server
		&& std::find(Out.Flags.begin(), Out.Flags.end(), "FUNC_NetValidate") != Out.Flags.end())
	{
		throw FHeaderError(Marker.Line, "WithValidation belongs to a Server function");
	}
	return Out;
}
} // namespace NorvaHeaderTool
