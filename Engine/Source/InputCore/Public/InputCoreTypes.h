#pragma once
// Keys: FKey names a key by the engine's key name; EKeys is the engine's key
// table with each key's flags, display names and menu category;
// FInputKeyManager turns the platform's key and character codes into keys.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "InputCoreTypes.generated.h"

struct FKeyDetails;

/** Which axis of a 2D key an axis key is. */
enum class EPairedAxis : uint8
{
	Unpaired,
	X,
	Y,
	Z,
};

enum class EInputAxisType : uint8
{
	None,
	Button,
	Axis1D,
	Axis2D,
	Axis3D,
};

/**
 * A key by its name. Reflected ("/Script/InputCore.Key"), so keys and lists
 * of keys can be config and edit properties: the text form is the key name
 * (Gamepad_FaceButton_Bottom); import also takes it quoted, or as
 * (KeyName="SpaceBar").
 */
USTRUCT()
struct FKey
{
	GENERATED_BODY()

	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const char* InName) : KeyName(InName) {}

	/** A key the key table knows. */
	bool IsValid() const;
	bool IsModifierKey() const;
	bool IsGamepadKey() const;
	bool IsTouch() const;
	bool IsMouseButton() const;
	bool IsButtonAxis() const;
	bool IsAxis1D() const;
	bool IsAxis2D() const;
	bool IsAxis3D() const;
	bool IsDigital() const;
	bool IsAnalog() const;
	bool IsBindableInBlueprints() const;
	bool ShouldUpdateAxisWithoutSamples() const;
	bool IsBindableToActions() const;
	bool IsDeprecated() const;
	bool IsGesture() const;
	/** A virtual key (Virtual_Accept ...) that stands for a platform's own key. */
	bool IsVirtual() const;

	/** The long ("Left Shift") or short display name; the key name for a key the table does not know. */
	FText GetDisplayName(const bool bLongDisplayName = true) const;
	FString ToString() const { return KeyName.ToString(); }
	FName GetFName() const { return KeyName; }
	FName GetMenuCategory() const;
	EPairedAxis GetPairedAxis() const;
	/** The 2D key an axis belongs to (Gamepad_LeftX: Gamepad_Left2D); an invalid key when unpaired. */
	FKey GetPairedAxisKey() const;

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }
	bool operator<(const FKey& Other) const { return KeyName.LexicalLess(Other.KeyName); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

	/** The key name ("None" for no key). */
	bool ExportTextItem(FString& ValueStr, const FKey& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	/** A key name, bare or quoted; false for "(" so the member form (KeyName="...") is read instead. */
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	TSharedPtr<FKeyDetails> Details() const;

	UPROPERTY(EditAnywhere)
	FName KeyName;
};

template <>
struct std::hash<FKey>
{
	size_t operator()(const FKey& Key) const noexcept { return GetTypeHash(Key); }
};

inline FString LexToString(const FKey& Key) { return Key.ToString(); }

struct FKeyDetails
{
	enum EKeyFlags : uint32
	{
		GamepadKey = 1 << 0,
		Touch = 1 << 1,
		MouseButton = 1 << 2,
		ModifierKey = 1 << 3,
		NotBlueprintBindableKey = 1 << 4,
		Axis1D = 1 << 5,
		Axis3D = 1 << 6,
		UpdateAxisWithoutSamples = 1 << 7,
		NotActionBindableKey = 1 << 8,
		Deprecated = 1 << 9,
		ButtonAxis = 1 << 10,
		Axis2D = 1 << 11,
		Gesture = 1 << 12,
		Virtual = 1 << 13,

		NoFlags = 0,
	};

	/** Short display name defaults to the long one; an empty menu category is derived from the flags. */
	FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const uint32 InKeyFlags = 0,
		const FName InMenuCategory = NAME_None, const FText& InShortDisplayName = FText());
	FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const FText& InShortDisplayName,
		const uint32 InKeyFlags = 0, const FName InMenuCategory = NAME_None);

	bool IsModifierKey() const { return (Flags & ModifierKey) != 0; }
	bool IsGamepadKey() const { return (Flags & GamepadKey) != 0; }
	bool IsTouch() const { return (Flags & Touch) != 0; }
	bool IsMouseButton() const { return (Flags & MouseButton) != 0; }
	bool IsAxis1D() const { return (Flags & Axis1D) != 0; }
	bool IsAxis2D() const { return (Flags & Axis2D) != 0; }
	bool IsAxis3D() const { return (Flags & Axis3D) != 0; }
	bool IsButtonAxis() const { return (Flags & ButtonAxis) != 0; }
	bool IsAnalog() const { return IsAxis1D() || IsAxis2D() || IsAxis3D(); }
	bool IsDigital() const { return !IsAnalog(); }
	bool IsBindableInBlueprints() const { return (Flags & NotBlueprintBindableKey) == 0; }
	bool ShouldUpdateAxisWithoutSamples() const { return (Flags & UpdateAxisWithoutSamples) != 0; }
	bool IsBindableToActions() const { return (Flags & NotActionBindableKey) == 0; }
	bool IsDeprecated() const { return (Flags & Deprecated) != 0; }
	bool IsGesture() const { return (Flags & Gesture) != 0; }
	bool IsVirtual() const { return (Flags & Virtual) != 0; }
	uint32 GetKeyFlags() const { return Flags; }

	FName GetMenuCategory() const { return MenuCategory; }
	FText GetDisplayName(const bool bLongDisplayName = true) const
	{
		return (bLongDisplayName || ShortDisplayName.IsEmpty()) ? LongDisplayName : ShortDisplayName;
	}
	const FKey& GetKey() const { return Key; }
	EPairedAxis GetPairedAxis() const { return PairedAxis; }
	const FKey& GetPairedAxisKey() const { return PairedAxisKey; }
	EInputAxisType GetAxisType() const;

private:
	friend struct EKeys;

	FKey Key;
	FText LongDisplayName;
	FText ShortDisplayName;
	uint32 Flags = 0;
	FName MenuCategory;
	EPairedAxis PairedAxis = EPairedAxis::Unpaired;
	FKey PairedAxisKey;
};

struct EKeys
{
	// clang-format off
	static inline const FKey AnyKey{"AnyKey"};

	static inline const FKey MouseX{"MouseX"};
	static inline const FKey MouseY{"MouseY"};
	static inline const FKey Mouse2D{"Mouse2D"};
	static inline const FKey MouseScrollUp{"MouseScrollUp"};
	static inline const FKey MouseScrollDown{"MouseScrollDown"};
	static inline const FKey MouseWheelAxis{"MouseWheelAxis"};
	static inline const FKey LeftMouseButton{"LeftMouseButton"};
	static inline const FKey RightMouseButton{"RightMouseButton"};
	static inline const FKey MiddleMouseButton{"MiddleMouseButton"};
	static inline const FKey ThumbMouseButton{"ThumbMouseButton"};
	static inline const FKey ThumbMouseButton2{"ThumbMouseButton2"};

	static inline const FKey BackSpace{"BackSpace"};
	static inline const FKey Tab{"Tab"};
	static inline const FKey Enter{"Enter"};
	static inline const FKey Pause{"Pause"};
	static inline const FKey CapsLock{"CapsLock"};
	static inline const FKey Escape{"Escape"};
	static inline const FKey SpaceBar{"SpaceBar"};
	static inline const FKey PageUp{"PageUp"};
	static inline const FKey PageDown{"PageDown"};
	static inline const FKey End{"End"};
	static inline const FKey Home{"Home"};
	static inline const FKey Left{"Left"};
	static inline const FKey Up{"Up"};
	static inline const FKey Right{"Right"};
	static inline const FKey Down{"Down"};
	static inline const FKey Insert{"Insert"};
	static inline const FKey Delete{"Delete"};

	static inline const FKey Zero{"Zero"};
	static inline const FKey One{"One"};
	static inline const FKey Two{"Two"};
	static inline const FKey Three{"Three"};
	static inline const FKey Four{"Four"};
	static inline const FKey Five{"Five"};
	static inline const FKey Six{"Six"};
	static inline const FKey Seven{"Seven"};
	static inline const FKey Eight{"Eight"};
	static inline const FKey Nine{"Nine"};

	static inline const FKey A{"A"}; static inline const FKey B{"B"}; static inline const FKey C{"C"};
	static inline const FKey D{"D"}; static inline const FKey E{"E"}; static inline const FKey F{"F"};
	static inline const FKey G{"G"}; static inline const FKey H{"H"}; static inline const FKey I{"I"};
	static inline const FKey J{"J"}; static inline const FKey K{"K"}; static inline const FKey L{"L"};
	static inline const FKey M{"M"}; static inline const FKey N{"N"}; static inline const FKey O{"O"};
	static inline const FKey P{"P"}; static inline const FKey Q{"Q"}; static inline const FKey R{"R"};
	static inline const FKey S{"S"}; static inline const FKey T{"T"}; static inline const FKey U{"U"};
	static inline const FKey V{"V"}; static inline const FKey W{"W"}; static inline const FKey X{"X"};
	static inline const FKey Y{"Y"}; static inline const FKey Z{"Z"};

	static inline const FKey NumPadZero{"NumPadZero"};
	static inline const FKey NumPadOne{"NumPadOne"};
	static inline const FKey NumPadTwo{"NumPadTwo"};
	static inline const FKey NumPadThree{"NumPadThree"};
	static inline const FKey NumPadFour{"NumPadFour"};
	static inline const FKey NumPadFive{"NumPadFive"};
	static inline const FKey NumPadSix{"NumPadSix"};
	static inline const FKey NumPadSeven{"NumPadSeven"};
	static inline const FKey NumPadEight{"NumPadEight"};
	static inline const FKey NumPadNine{"NumPadNine"};
	static inline const FKey Multiply{"Multiply"};
	static inline const FKey Add{"Add"};
	static inline const FKey Subtract{"Subtract"};
	static inline const FKey Decimal{"Decimal"};
	static inline const FKey Divide{"Divide"};

	static inline const FKey F1{"F1"}; static inline const FKey F2{"F2"}; static inline const FKey F3{"F3"};
	static inline const FKey F4{"F4"}; static inline const FKey F5{"F5"}; static inline const FKey F6{"F6"};
	static inline const FKey F7{"F7"}; static inline const FKey F8{"F8"}; static inline const FKey F9{"F9"};
	static inline const FKey F10{"F10"}; static inline const FKey F11{"F11"}; static inline const FKey F12{"F12"};

	static inline const FKey NumLock{"NumLock"};
	static inline const FKey ScrollLock{"ScrollLock"};

	static inline const FKey LeftShift{"LeftShift"};
	static inline const FKey RightShift{"RightShift"};
	static inline const FKey LeftControl{"LeftControl"};
	static inline const FKey RightControl{"RightControl"};
	static inline const FKey LeftAlt{"LeftAlt"};
	static inline const FKey RightAlt{"RightAlt"};
	static inline const FKey LeftCommand{"LeftCommand"};
	static inline const FKey RightCommand{"RightCommand"};

	static inline const FKey Semicolon{"Semicolon"};
	static inline const FKey Equals{"Equals"};
	static inline const FKey Comma{"Comma"};
	static inline const FKey Underscore{"Underscore"};
	static inline const FKey Hyphen{"Hyphen"};
	static inline const FKey Period{"Period"};
	static inline const FKey Slash{"Slash"};
	static inline const FKey Tilde{"Tilde"};
	static inline const FKey LeftBracket{"LeftBracket"};
	static inline const FKey Backslash{"Backslash"};
	static inline const FKey RightBracket{"RightBracket"};
	static inline const FKey Apostrophe{"Apostrophe"};
	static inline const FKey Quote{"Quote"};
	static inline const FKey LeftParantheses{"LeftParantheses"};
	static inline const FKey RightParantheses{"RightParantheses"};
	static inline const FKey Ampersand{"Ampersand"};
	static inline const FKey Asterix{"Asterix"};
	static inline const FKey Caret{"Caret"};
	static inline const FKey Dollar{"Dollar"};
	static inline const FKey Exclamation{"Exclamation"};
	static inline const FKey Colon{"Colon"};
	static inline const FKey A_AccentGrave{"A_AccentGrave"};
	static inline const FKey E_AccentGrave{"E_AccentGrave"};
	static inline const FKey E_AccentAigu{"E_AccentAigu"};
	static inline const FKey C_Cedille{"C_Cedille"};
	static inline const FKey Section{"Section"};

	static inline const FKey Gamepad_Left2D{"Gamepad_Left2D"};
	static inline const FKey Gamepad_LeftX{"Gamepad_LeftX"};
	static inline const FKey Gamepad_LeftY{"Gamepad_LeftY"};
	static inline const FKey Gamepad_Right2D{"Gamepad_Right2D"};
	static inline const FKey Gamepad_RightX{"Gamepad_RightX"};
	static inline const FKey Gamepad_RightY{"Gamepad_RightY"};
	static inline const FKey Gamepad_LeftTriggerAxis{"Gamepad_LeftTriggerAxis"};
	static inline const FKey Gamepad_RightTriggerAxis{"Gamepad_RightTriggerAxis"};
	static inline const FKey Gamepad_LeftThumbstick{"Gamepad_LeftThumbstick"};
	static inline const FKey Gamepad_RightThumbstick{"Gamepad_RightThumbstick"};
	static inline const FKey Gamepad_Special_Left{"Gamepad_Special_Left"};
	static inline const FKey Gamepad_Special_Right{"Gamepad_Special_Right"};
	static inline const FKey Gamepad_FaceButton_Bottom{"Gamepad_FaceButton_Bottom"};
	static inline const FKey Gamepad_FaceButton_Right{"Gamepad_FaceButton_Right"};
	static inline const FKey Gamepad_FaceButton_Left{"Gamepad_FaceButton_Left"};
	static inline const FKey Gamepad_FaceButton_Top{"Gamepad_FaceButton_Top"};
	static inline const FKey Gamepad_LeftShoulder{"Gamepad_LeftShoulder"};
	static inline const FKey Gamepad_RightShoulder{"Gamepad_RightShoulder"};
	static inline const FKey Gamepad_LeftTrigger{"Gamepad_LeftTrigger"};
	static inline const FKey Gamepad_RightTrigger{"Gamepad_RightTrigger"};
	static inline const FKey Gamepad_DPad_Up{"Gamepad_DPad_Up"};
	static inline const FKey Gamepad_DPad_Down{"Gamepad_DPad_Down"};
	static inline const FKey Gamepad_DPad_Right{"Gamepad_DPad_Right"};
	static inline const FKey Gamepad_DPad_Left{"Gamepad_DPad_Left"};
	static inline const FKey Gamepad_LeftStick_Up{"Gamepad_LeftStick_Up"};
	static inline const FKey Gamepad_LeftStick_Down{"Gamepad_LeftStick_Down"};
	static inline const FKey Gamepad_LeftStick_Right{"Gamepad_LeftStick_Right"};
	static inline const FKey Gamepad_LeftStick_Left{"Gamepad_LeftStick_Left"};
	static inline const FKey Gamepad_RightStick_Up{"Gamepad_RightStick_Up"};
	static inline const FKey Gamepad_RightStick_Down{"Gamepad_RightStick_Down"};
	static inline const FKey Gamepad_RightStick_Right{"Gamepad_RightStick_Right"};
	static inline const FKey Gamepad_RightStick_Left{"Gamepad_RightStick_Left"};

	static inline const FKey Touch1{"Touch1"}; static inline const FKey Touch2{"Touch2"};
	static inline const FKey Touch3{"Touch3"}; static inline const FKey Touch4{"Touch4"};
	static inline const FKey Touch5{"Touch5"}; static inline const FKey Touch6{"Touch6"};
	static inline const FKey Touch7{"Touch7"}; static inline const FKey Touch8{"Touch8"};
	static inline const FKey Touch9{"Touch9"}; static inline const FKey Touch10{"Touch10"};
	static inline const FKey TouchKeys[10] = {Touch1, Touch2, Touch3, Touch4, Touch5, Touch6, Touch7, Touch8, Touch9, Touch10};

	static inline const FKey Gesture_Pinch{"Gesture_Pinch"};
	static inline const FKey Gesture_Flick{"Gesture_Flick"};
	static inline const FKey Gesture_Rotate{"Gesture_Rotate"};

	static inline const FKey Virtual_Accept{"Virtual_Accept"};
	static inline const FKey Virtual_Back{"Virtual_Back"};
	static inline const FKey Virtual_Gamepad_Accept{"Virtual_Gamepad_Accept"};
	static inline const FKey Virtual_Gamepad_Back{"Virtual_Gamepad_Back"};

	static inline const FKey Invalid{};
	// clang-format on

	static inline const FName NAME_GamepadCategory{"Gamepad"};
	static inline const FName NAME_MouseCategory{"Mouse"};
	static inline const FName NAME_KeyboardCategory{"Keyboard"};
	static inline const FName NAME_TouchCategory{"Touch"};
	static inline const FName NAME_GestureCategory{"Gesture"};

	/** Fills the table with the engine's keys; runs on first use of any look-up. */
	static void Initialize();
	/** Adds a key; a key the table already has stays as it is. */
	static void AddKey(const FKeyDetails& KeyDetails);
	/** Adds a 2D key and pairs the two axis keys with it. */
	static void AddPairedKey(const FKeyDetails& PairedKeyDetails, FKey KeyX, FKey KeyY);
	static void GetAllKeys(TArray<FKey>& OutKeys);
	static TSharedPtr<FKeyDetails> GetKeyDetails(const FKey Key);
	static bool IsGamepadKey(const FKey Key) { return Key.IsGamepadKey(); }

	/** The key a character types: 'A'..'Z', '0'..'9' and the printable characters; an invalid key otherwise. */
	static FKey GetKeyFromCharCode(uint32 CharCode);

	/** The platform's gamepad key for accepting and for going back (Virtual_Gamepad_Accept / _Back). */
	static const FKey& GetGamepadAcceptKey();
	static const FKey& GetGamepadBackKey();
	/** Platforms that accept with the right face button swap the two; tests set it. */
	static void SetGamepadAcceptAndBackSwapped(bool bSwapped);

	/** Pairs an axis key with its 2D key; the key table uses it while it is filled. */
	static void SetPairedAxis(FKeyDetails& AxisDetails, EPairedAxis Axis, const FKey& PairedKey)
	{
		AxisDetails.PairedAxis = Axis;
		AxisDetails.PairedAxisKey = PairedKey;
	}
};

/** Turns platform key codes (virtual keys) and character codes into keys. */
struct FInputKeyManager
{
	static FInputKeyManager& Get();

	/** The key of a virtual-key code, else of the character; an invalid key when neither maps. */
	FKey GetKeyFromCodes(const uint32 KeyCode, const uint32 CharCode) const;
	/** Rebuilds the maps for the current keyboard layout (runs again when the layout changes). */
	void InitKeyMappings();

	~FInputKeyManager();

private:
	FInputKeyManager();

	mutable std::mutex Mutex;
	std::unordered_map<uint32, FKey> KeyMapVirtualToEnum;
	std::unordered_map<uint32, FKey> KeyMapCharToEnum;
	FDelegateHandle LayoutChangedHandle;
};
