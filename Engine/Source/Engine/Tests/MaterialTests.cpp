// Materials and their instances as the picture of the world reads them: a
// parameter comes from the nearest instance that overrides it, else the
// material's default; a dynamic instance made for a primitive's slot
// recolours that slot alone and is reused by later calls for it.

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/OutputDevice.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// The one parameter that the materials in these tests define; "Tint" is used as a name they lack.
const FName Colour("Colour");

// Starts from -1 in every channel, which no test expects, so a failed lookup cannot pass for a
// real colour. The checks are EXPECT and not ASSERT because gtest's fatal assertions need a
// function returning void.
FLinearColor ColourOf(const UMaterialInterface* Material)
{
	FLinearColor Value(-1.f, -1.f, -1.f, -1.f);
	EXPECT_NE(Material, nullptr);
	if (Material)
	{
		EXPECT_TRUE(Material->GetVectorParameterValue(Colour, Value));
	}
	return Value;
}

// The caller gets a bare pointer that nothing else holds, so each test wraps it in a
// TStrongObjectPtr at once to keep it through a garbage collection.
UMaterial* MakeMaterial(const FLinearColor& Default)
{
	UMaterial* Material = NewObject<UMaterial>();
	Material->SetVectorParameterDefault(Colour, Default);
	return Material;
}
} // namespace

TEST(MaterialParameters, AnInstanceOverridesItsOwnParametersAndFallsBackThroughItsParents)
{
	TStrongObjectPtr<UMaterial> Base(MakeMaterial(FLinearColor(0.2f, 0.3f, 0.4f)));
	Base->SetVectorParameterDefault(Colour, FLinearColor::Green);
	EXPECT_EQ(ColourOf(Base.Get()), FLinearColor::Green) << "a later default replaces the earlier one";

	// Filled with a value of its own, so that a failed lookup which wrote to its output would be
	// noticed.
	FLinearColor Untouched(0.5f, 0.5f, 0.5f);
	EXPECT_FALSE(Base->GetVectorParameterValue("Tint", Untouched)) << "a parameter the material lacks";
	EXPECT_EQ(Untouched, FLinearColor(0.5f, 0.5f, 0.5f)) << "and the value is left as it was";

	TStrongObjectPtr<UMaterialInstanceDynamic> Outer(UMaterialInstanceDynamic::Create(Base.Get(), nullptr));
	// The chain is now Inner, Outer, Base. A lookup on Inner tries them in that order and stops at
	// the first that has a value.
	TStrongObjectPtr<UMaterialInstanceDynamic> Inner(UMaterialInstanceDynamic::Create(Outer.Get(), nullptr));
	EXPECT_EQ(Inner->GetMaterial(), Base.Get()) << "the material behind a chain of instances";
	EXPECT_EQ(ColourOf(Inner.Get()), FLinearColor::Green) << "nothing overridden: the material's default";

	Outer->SetVectorParameterValue(Colour, FLinearColor::Red);
	EXPECT_EQ(ColourOf(Inner.Get()), FLinearColor::Red) << "the parent instance's value";
	Inner->SetVectorParameterValue(Colour, FLinearColor::Blue);
	Inner->SetVectorParameterValue(Colour, FLinearColor::Yellow);
	EXPECT_EQ(ColourOf(Inner.Get()), FLinearColor::Yellow) << "its own, last value";
	// Blue and then Yellow were set under the same name, so the second call must overwrite the
	// entry and not append another.
	EXPECT_EQ(Inner->VectorParameterValues.Num(), 1) << "one entry per parameter";
	EXPECT_EQ(ColourOf(Outer.Get()), FLinearColor::Red) << "a child never changes its parent";
	EXPECT_EQ(ColourOf(Base.Get()), FLinearColor::Green);

	// With no parent there is no default to fall back on, so a lookup fails until the instance has
	// a value of its own. The null outer puts it in the transient package.
	TStrongObjectPtr<UMaterialInstanceDynamic> Orphan(UMaterialInstanceDynamic::Create(nullptr, nullptr));
	EXPECT_EQ(Orphan->GetMaterial(), nullptr);
	EXPECT_FALSE(Orphan->GetVectorParameterValue(Colour, Untouched));
	EXPECT_EQ(Orphan->GetOuter(), GetTransientPackage());
	Orphan->SetVectorParameterValue(Colour, FLinearColor::White);
	EXPECT_EQ(ColourOf(Orphan.Get()), FLinearColor::White);
}

TEST(MaterialParameters, ADynamicInstanceRecoloursExactlyItsSlotAndIsReused)
{
	// The same material fills slots 0 and 1 and reaches both components through the mesh, so a
	// recolouring that leaked into it would show in each of the places checked below.
	TStrongObjectPtr<UMaterial> Shared(MakeMaterial(FLinearColor::Gray));
	TStrongObjectPtr<UStaticMesh> Mesh(NewObject<UStaticMesh>());
	Mesh->AddMaterial(Shared.Get(), "Walls");
	Mesh->AddMaterial(Shared.Get(), "Trim");
	Mesh->AddMaterial(nullptr, "Empty");
	TStrongObjectPtr<UStaticMeshComponent> First(NewObject<UStaticMeshComponent>());
	TStrongObjectPtr<UStaticMeshComponent> Second(NewObject<UStaticMeshComponent>());
	First->SetStaticMesh(Mesh.Get());
	Second->SetStaticMesh(Mesh.Get());

	// Slot 1 is "Trim". The instance is stored on the component and owned by it, so the mesh's own
	// slot stays as it was.
	UMaterialInstanceDynamic* Trim = First->CreateDynamicMaterialInstance(1);
	ASSERT_NE(Trim, nullptr);
	EXPECT_EQ(Trim->Parent, Shared.Get());
	EXPECT_EQ(Trim->GetOuter(), First.Get());
	EXPECT_EQ(First->GetMaterial(1), Trim);
	Trim->SetVectorParameterValue(Colour, FLinearColor::Red);

	EXPECT_EQ(ColourOf(First->GetMaterial(1)), FLinearColor::Red);
	EXPECT_EQ(First->GetMaterial(0), Shared.Get()) << "the other slot keeps the shared material";
	EXPECT_EQ(ColourOf(First->GetMaterial(0)), FLinearColor::Gray);
	EXPECT_EQ(Second->GetMaterial(1), Shared.Get()) << "another primitive with the mesh is untouched";
	EXPECT_EQ(ColourOf(Shared.Get()), FLinearColor::Gray);
	EXPECT_EQ(Mesh->GetMaterial(1), Shared.Get()) << "the mesh's slot is untouched";

	// Asked again without a source material, the call returns the instance already there and keeps
	// its red; making a new one would lose the colour.
	EXPECT_EQ(First->CreateDynamicMaterialInstance(1), Trim) << "a slot holding a dynamic instance keeps it";
	EXPECT_EQ(ColourOf(First->GetMaterial(1)), FLinearColor::Red);

	// Trim is a raw pointer and keeps nothing alive, so the instance survives only through the
	// reference held by First, which is itself strongly held.
	CollectGarbage();
	EXPECT_EQ(First->GetMaterial(1), Trim) << "the slot keeps its instance alive";
	EXPECT_EQ(ColourOf(First->GetMaterial(1)), FLinearColor::Red);

	// A source material given is set first, and a new instance made of it.
	TStrongObjectPtr<UMaterial> Other(MakeMaterial(FLinearColor::Blue));
	UMaterialInstanceDynamic* Replaced = First->CreateDynamicMaterialInstance(1, Other.Get());
	ASSERT_NE(Replaced, nullptr);
	// Passing a source material overrides the reuse seen above: the slot gets a new instance with
	// Other as its parent, and the red set on Trim is not carried over.
	EXPECT_NE(Replaced, Trim);
	EXPECT_EQ(Replaced->Parent, Other.Get());
	EXPECT_EQ(ColourOf(First->GetMaterial(1)), FLinearColor::Blue);

	// Slots without a material give nothing, with the engine's warning; nothing changes.
	FScopedOutputDeviceCapture Log;
	// Three ways to have no material: slot 2 exists but is empty, 7 is past the three slots, and
	// -1 is below the range.
	EXPECT_EQ(First->CreateDynamicMaterialInstance(2), nullptr);
	EXPECT_EQ(First->CreateDynamicMaterialInstance(7), nullptr);
	EXPECT_EQ(First->CreateDynamicMaterialInstance(-1), nullptr);
	EXPECT_EQ(Log.Count("Material index 2 is invalid"), 1);
	EXPECT_EQ(Log.Count("Material index 7 is invalid"), 1);
	// A request for slot 7 must not grow the slot list to make room for it.
	EXPECT_EQ(First->GetNumMaterials(), 3);
	EXPECT_EQ(First->GetMaterial(2), nullptr);
}
