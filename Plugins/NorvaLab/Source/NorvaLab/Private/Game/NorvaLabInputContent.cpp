// The showcase's input content, built in code: the eight input actions and the
// default mapping context, registered in the asset store at the paths the game
// settings name. Each asset is made when it is first loaded, as from a package.

#include "Game/NorvaLabGameSettings.h"

#include "InputAction.h"
#include "InputCoreTypes.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"

namespace
{
// One row of the action table. The strings are pointers to literals, which live as long as the
// program, so a copied row stays valid.
struct FActionAsset
{
	const TCHAR* Name;
	EInputActionValueType ValueType;
	const TCHAR* Description;
	/** The pause key must reach the menus while the game is paused too. */
	bool bTriggerWhenPaused = false;
};

// The names here must match those in the settings constructor and in MakeDefaultContext, since all
// three build their paths from them.
const FActionAsset Actions[] = {
	{TEXT("IA_NorvaLab_Move"), EInputActionValueType::Axis2D, TEXT("Move")},
	{TEXT("IA_NorvaLab_Look"), EInputActionValueType::Axis2D, TEXT("Look")},
	{TEXT("IA_NorvaLab_Jump"), EInputActionValueType::Boolean, TEXT("Jump")},
	{TEXT("IA_NorvaLab_Crouch"), EInputActionValueType::Boolean, TEXT("Crouch")},
	{TEXT("IA_NorvaLab_Sprint"), EInputActionValueType::Boolean, TEXT("Sprint")},
	{TEXT("IA_NorvaLab_Aim"), EInputActionValueType::Boolean, TEXT("Aim")},
	{TEXT("IA_NorvaLab_Interact"), EInputActionValueType::Boolean, TEXT("Interact")},
	{TEXT("IA_NorvaLab_Pause"), EInputActionValueType::Boolean, TEXT("Pause"), true},
};

// Uses the path under which the action was registered. The cast gives null if the asset is of
// another class.
UInputAction* LoadInputAction(const TCHAR* Name) { return Cast<UInputAction>(FAssetStore::Get().LoadAsset(UNorvaLabGameSettings::GetInputAssetPath(Name))); }

// Appends a modifier to the mapping. Modifiers run in the order they were added, so the order of
// calls matters where a key has more than one.
template <class T>
T* AddModifier(FEnhancedActionKeyMapping& Mapping, UObject* Outer)
{
	T* Modifier = NewObject<T>(Outer);
	Mapping.Modifiers.Add(Modifier);
	return Modifier;
}

// Builds the on-foot mapping context on demand. It loads the actions by name while it is being
// made, so they must already be registered by then.
UObject* MakeDefaultContext(UPackage* Package, FName AssetName)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, UInputMappingContext::StaticClass(), AssetName);
	Context->ContextDescription = NSLOCTEXT("NorvaLabInput", "DefaultContext", "On foot");
	UInputAction* Move = LoadInputAction(TEXT("IA_NorvaLab_Move"));
	UInputAction* Look = LoadInputAction(TEXT("IA_NorvaLab_Look"));
	UInputAction* Jump = LoadInputAction(TEXT("IA_NorvaLab_Jump"));
	UInputAction* Crouch = LoadInputAction(TEXT("IA_NorvaLab_Crouch"));
	UInputAction* Sprint = LoadInputAction(TEXT("IA_NorvaLab_Sprint"));
	UInputAction* Aim = LoadInputAction(TEXT("IA_NorvaLab_Aim"));
	UInputAction* Interact = LoadInputAction(TEXT("IA_NorvaLab_Interact"));
	UInputAction* Pause = LoadInputAction(TEXT("IA_NorvaLab_Pause"));

	// Keys give X; W and S drive Y (forward), A and S point the negative way.
	AddModifier<UInputModifierSwizzleAxis>(Context->MapKey(Move, EKeys::W), Context);
	// Back refers to an entry in the context's own mapping array. Finish with it before the next
	// MapKey call, which may grow the array and move its entries.
	FEnhancedActionKeyMapping& Back = Context->MapKey(Move, EKeys::S);
	// A pressed S arrives as (1, 0). The swizzle makes it (0, 1) and the negate (0, -1), which is
	// backward.
	AddModifier<UInputModifierSwizzleAxis>(Back, Context);
	AddModifier<UInputModifierNegate>(Back, Context);
	// A needs no swizzle, because left and right already lie on X: (1, 0) becomes (-1, 0).
	AddModifier<UInputModifierNegate>(Context->MapKey(Move, EKeys::A), Context);
	Context->MapKey(Move, EKeys::D);
	// The dead zone drops the small values a resting stick gives, which would otherwise make the
	// pawn creep.
	AddModifier<UInputModifierDeadZone>(Context->MapKey(Move, EKeys::Gamepad_Left2D), Context);

	// The mouse has no dead zone, since one would swallow slow, fine movements.
	Context->MapKey(Look, EKeys::Mouse2D);
	AddModifier<UInputModifierDeadZone>(Context->MapKey(Look, EKeys::Gamepad_Right2D), Context);

	Context->MapKey(Jump, EKeys::SpaceBar);
	Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	Context->MapKey(Crouch, EKeys::C);
	Context->MapKey(Crouch, EKeys::LeftControl);
	Context->MapKey(Crouch, EKeys::Gamepad_FaceButton_Right);
	Context->MapKey(Sprint, EKeys::LeftShift);
	Context->MapKey(Sprint, EKeys::Gamepad_LeftThumbstick);
	Context->MapKey(Sprint, EKeys::Gamepad_FaceButton_Top);
	Context->MapKey(Aim, EKeys::RightMouseButton);
	Context->MapKey(Aim, EKeys::Gamepad_LeftTriggerAxis);
	Context->MapKey(Interact, EKeys::E);
	Context->MapKey(Interact, EKeys::Gamepad_FaceButton_Left);
	Context->MapKey(Interact, EKeys::Gamepad_RightTriggerAxis);
	Context->MapKey(Pause, EKeys::Escape);
	Context->MapKey(Pause, EKeys::Gamepad_Special_Right);
	return Context;
}

// Registers one factory for each action and one for the mapping context. The work sits in the
// constructor so that creating the single object below is enough to run it.
struct FInputContentRegistration
{
	FInputContentRegistration()
	{
		for (const FActionAsset& Asset : Actions)
		{
			const FString Path = UNorvaLabGameSettings::GetInputAssetPath(Asset.Name);
			// The row is captured by value, so the factory carries its own copy and does not
			// depend on the loop when it runs later.
			FAssetStore::Get().Register(
				Path,
				[Asset](UPackage* Package, FName AssetName) -> UObject* {
					UInputAction* Action = NewObject<UInputAction>(Package, UInputAction::StaticClass(), AssetName);
					Action->ValueType = Asset.ValueType;
					Action->ActionDescription = FText::FromString(Asset.Description);
					Action->bTriggerWhenPaused = Asset.bTriggerWhenPaused;
					return Action;
				},
				"/Script/EnhancedInput.InputAction");
		}
		// The context needs its own factory function because it also has to load actions and map
		// keys. It comes after the loop, so the actions it asks for are registered first.
		FAssetStore::Get().Register(UNorvaLabGameSettings::GetInputAssetPath(TEXT("IMC_NorvaLab_Default")), &MakeDefaultContext,
			"/Script/EnhancedInput.InputMappingContext");
	}
};
// Its constructor runs during static initialisation. Globals in one source file are initialised
// from top to bottom, so this must stay below Actions.
const FInputContentRegistration InputContentRegistration;
} // namespace
