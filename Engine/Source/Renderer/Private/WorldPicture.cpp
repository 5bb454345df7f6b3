#include "WorldPicture.h"

#include "Algo/Sort.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Materials/MaterialInterface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace NorvaWorldPicture
{
namespace
{
// The engine's near clipping plane, which its projection of points also uses.
constexpr double NearPlane = 10.0;

// Linear colours of what no solid covers: above the horizon and below it.
const FLinearColor SkyColour(0.30f, 0.48f, 0.78f);
const FLinearColor FloorColour(0.09f, 0.085f, 0.08f);
// What a primitive without a colour shows.
const FLinearColor DefaultColour(0.5f, 0.5f, 0.5f);

// One sun high over the level, coming from over the -X, -Y side, plus a constant
// share of light everywhere so faces turned away from it still read.
const FVector TowardsLight = FVector(0.45, 0.30, 0.84).GetSafeNormal();
constexpr double Ambient = 0.3;
constexpr double Diffuse = 0.7;

const FName ColourParameter("Colour");

// A face's corners (indices into FSceneBox::Corners) going round it.
constexpr int32 Faces[6][4] = {
	{1, 3, 7, 5}, // +X
	{0, 4, 6, 2}, // -X
	{2, 6, 7, 3}, // +Y
	{0, 1, 5, 4}, // -Y
	{4, 5, 7, 6}, // +Z
	{0, 2, 3, 1}, // -Z
};

/** A point of a face in view space: depth along the view, right, up. */
struct FViewPoint
{
	double Depth, Right, Up;
};

/** A projected point: pixel position and the inverse of its depth (linear across the screen). */
struct FScreenPoint
{
	double X, Y, InvDepth;
};

uint32 Encode(const FLinearColor& Linear, double Exponent)
{
	auto Channel = [Exponent](float V) {
		const double Shown = std::pow(FMath::Clamp(double(V), 0.0, 1.0), Exponent);
		return uint32(FMath::Clamp(int32(std::lround(double(FLinearColor::LinearTosRGB(float(Shown))) * 255.0)), 0, 255));
	};
	return 0xFF000000u | (Channel(Linear.R) << 16) | (Channel(Linear.G) << 8) | Channel(Linear.B);
}

/** Where an edge from A to B (A above) crosses the row at Y. */
inline double EdgeX(const FScreenPoint& A, const FScreenPoint& B, double Y) { return A.X + (Y - A.Y) * (B.X - A.X) / (B.Y - A.Y); }
} // namespace

struct FPainter::FImpl
{
	/** The world at the view's share of resolution: colours and inverse depths (0 is infinitely far). */
	TArray<uint32> Colour;
	TArray<float> Depth;
	TArray<FSceneBox> Boxes;
	TArray<FView> Views;
	TArray<TPair<double, int32>> Order;
	int32 Width = 0;
	int32 Height = 0;

	void Resize(int32 W, int32 H)
	{
		Width = W;
		Height = H;
		Colour.resize(size_t(W) * size_t(H));
		Depth.resize(size_t(W) * size_t(H));
	}

	void DrawBackground(const FView& View, uint32 Sky, uint32 Floor)
	{
		std::fill(Depth.begin(), Depth.end(), 0.f);
		// The ray under a pixel rises while its height grows along the view; that height is linear along a row.
		const double StepX = 2.0 / (double(Width) * View.ScaleX);
		for (int32 Y = 0; Y < Height; ++Y)
		{
			const double Up = (1.0 - 2.0 * (double(Y) + 0.5) / double(Height)) / View.ScaleY;
			const double Left = -1.0 / View.ScaleX + 0.5 * StepX;
			const double Z0 = View.Forward.Z + View.Up.Z * Up + View.Right.Z * Left;
			const double DZ = View.Right.Z * StepX;
			uint32* Row = Colour.data() + size_t(Y) * size_t(Width);
			if (std::abs(DZ) < 1e-12)
			{
				std::fill(Row, Row + Width, Z0 >= 0.0 ? Sky : Floor);
				continue;
			}
			// Pixels from Cross on have the other sign.
			const double Crossing = -Z0 / DZ;
			const int32 Cross = int32(FMath::Clamp(std::ceil(Crossing), 0.0, double(Width)));
			const bool bFirstIsSky = DZ > 0.0 ? false : true;
			std::fill(Row, Row + Cross, bFirstIsSky ? Sky : Floor);
			std::fill(Row + Cross, Row + Width, bFirstIsSky ? Floor : Sky);
		}
	}

	void DrawTriangle(FScreenPoint A, FScreenPoint B, FScreenPoint C, uint32 Fill)
	{
		if (A.Y > B.Y)
		{
			std::swap(A, B);
		}
		if (B.Y > C.Y)
		{
			std::swap(B, C);
		}
		if (A.Y > B.Y)
		{
			std::swap(A, B);
		}
		const double Area = (B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y);
		if (!(std::abs(Area) > 1e-12))
		{
			return;
		}
		// The inverse depth is a plane over the screen.
		const double DWDX = ((B.InvDepth - A.InvDepth) * (C.Y - A.Y) - (C.InvDepth - A.InvDepth) * (B.Y - A.Y)) / Area;
		const double DWDY = ((C.InvDepth - A.InvDepth) * (B.X - A.X) - (B.InvDepth - A.InvDepth) * (C.X - A.X)) / Area;
		// Rows and columns whose pixel centres lie inside; an edge shared by two triangles is
		// computed the same way in both (from its upper end), so they neither overlap nor part.
		const int32 Top = int32(FMath::Clamp(std::ceil(A.Y - 0.5), 0.0, double(Height)));
		const int32 Bottom = int32(FMath::Clamp(std::ceil(C.Y - 0.5), 0.0, double(Height)));
		for (int32 Y = Top; Y < Bottom; ++Y)
		{
			const double Centre = double(Y) + 0.5;
			const double Long = EdgeX(A, C, Centre);
			const double Short = Centre < B.Y ? EdgeX(A, B, Centre) : EdgeX(B, C, Centre);
			const double L = std::min(Long, Short), R = std::max(Long, Short);
			const int32 X0 = int32(FMath::Clamp(std::ceil(L - 0.5), 0.0, double(Width)));
			const int32 X1 = int32(FMath::Clamp(std::ceil(R - 0.5), 0.0, double(Width)));
			if (X1 <= X0)
			{
				continue;
			}
			const float W0 = float(A.InvDepth + DWDX * (double(X0) + 0.5 - A.X) + DWDY * (Centre - A.Y));
			const float Step = float(DWDX);
			float* DepthRow = Depth.data() + size_t(Y) * size_t(Width);
			uint32* ColourRow = Colour.data() + size_t(Y) * size_t(Width);
			for (int32 X = X0; X < X1; ++X)
			{
				const float W = W0 + Step * float(X - X0);
				if (W > DepthRow[X])
				{
					DepthRow[X] = W;
					ColourRow[X] = Fill;
				}
			}
		}
	}

	void DrawBox(const FView& View, const FSceneBox& Box, double Exponent)
	{
		FViewPoint Points[8];
		int32 InFront = 0;
		for (int32 I = 0; I < 8; ++I)
		{
			const FVector D = Box.Corners[I] - View.Location;
			Points[I] = {D | View.Forward, D | View.Right, D | View.Up};
			InFront += Points[I].Depth >= NearPlane ? 1 : 0;
		}
		if (InFront == 0)
		{
			return;
		}
		FVector Centre = FVector::ZeroVector;
		for (const FVector& Corner : Box.Corners)
		{
			Centre += Corner;
		}
		Centre /= 8.0;
		const double HalfW = 0.5 * double(Width), HalfH = 0.5 * double(Height);
		auto Project = [&](const FViewPoint& P) {
			return FScreenPoint{HalfW * (1.0 + View.ScaleX * P.Right / P.Depth), HalfH * (1.0 - View.ScaleY * P.Up / P.Depth), 1.0 / P.Depth};
		};
		for (const auto& Face : Faces)
		{
			const FVector& C0 = Box.Corners[Face[0]];
			FVector Normal = (Box.Corners[Face[1]] - C0) ^ (Box.Corners[Face[3]] - C0);
			const FVector FaceCentre = (C0 + Box.Corners[Face[1]] + Box.Corners[Face[2]] + Box.Corners[Face[3]]) * 0.25;
			// Outwards whatever the winding (a mirrored scale turns it round).
			if ((Normal | (FaceCentre - Centre)) < 0.0)
			{
				Normal = -Normal;
			}
			if (((FaceCentre - View.Location) | Normal) >= 0.0 || Normal.IsNearlyZero(1e-12))
			{
				continue; // turned away (or flat): the box's other faces hide it
			}
			Normal = Normal.GetSafeNormal();
			const double Light = Ambient + Diffuse * FMath::Max(0.0, Normal | TowardsLight);
			const uint32 Fill = Encode(Box.Colour * float(Light), Exponent);

			// The face cut at the near plane: an edge that crosses it gets a point on it,
			// always reckoned from its end in front, so faces sharing the edge agree.
			FScreenPoint Polygon[8];
			int32 Count = 0;
			for (int32 I = 0; I < 4; ++I)
			{
				const FViewPoint& P = Points[Face[I]];
				const FViewPoint& Q = Points[Face[(I + 1) % 4]];
				const bool bP = P.Depth >= NearPlane, bQ = Q.Depth >= NearPlane;
				if (bP)
				{
					Polygon[Count++] = Project(P);
				}
				if (bP != bQ)
				{
					const FViewPoint& In = bP ? P : Q;
					const FViewPoint& Out = bP ? Q : P;
					const double T = (In.Depth - NearPlane) / (In.Depth - Out.Depth);
					Polygon[Count++] = Project({NearPlane, In.Right + (Out.Right - In.Right) * T, In.Up + (Out.Up - In.Up) * T});
				}
			}
			for (int32 I = 1; I + 1 < Count; ++I)
			{
				DrawTriangle(Polygon[0], Polygon[I], Polygon[I + 1], Fill);
			}
		}
	}
};

FPainter::FPainter() : Impl(MakeUnique<FImpl>()) {}
FPainter::~FPainter() = default;

void FPainter::DrawView(const FView& View, const TArray<FSceneBox>& Boxes, const FPictureSettings& Settings, const FTarget& Target)
{
	const int32 RectX0 = FMath::Clamp(View.X, 0, Target.Width), RectY0 = FMath::Clamp(View.Y, 0, Target.Height);
	const int32 RectX1 = FMath::Clamp(View.X + View.Width, 0, Target.Width), RectY1 = FMath::Clamp(View.Y + View.Height, 0, Target.Height);
	if (RectX1 <= RectX0 || RectY1 <= RectY0 || View.Width <= 0 || View.Height <= 0 || !Target.Data)
	{
		return;
	}
	const double Share = FMath::Clamp(double(Settings.ScreenPercentage), 1.0, 400.0) / 100.0;
	const int32 W = FMath::Max(1, int32(std::lround(View.Width * Share)));
	const int32 H = FMath::Max(1, int32(std::lround(View.Height * Share)));
	Impl->Resize(W, H);
	const double Gamma = Settings.DisplayGamma > 0.f ? double(Settings.DisplayGamma) : 2.2;
	const double Exponent = 2.2 / Gamma;
	Impl->DrawBackground(View, Encode(SkyColour, Exponent), Encode(FloorColour, Exponent));
	// Nearest first: the depth test then turns most hidden pixels away before they are written.
	TArray<TPair<double, int32>>& Order = Impl->Order;
	Order.Reset();
	for (int32 Index = 0; Index < Boxes.Num(); ++Index)
	{
		Order.Add(MakeTuple(FVector::DistSquared((Boxes[Index].Corners[0] + Boxes[Index].Corners[7]) * 0.5, View.Location), Index));
	}
	Algo::SortBy(Order, [](const TPair<double, int32>& Entry) { return Entry.Key; });
	for (const TPair<double, int32>& Entry : Order)
	{
		Impl->DrawBox(View, Boxes[Entry.Value], Exponent);
	}

	if (W == View.Width && H == View.Height)
	{
		for (int32 Y = RectY0; Y < RectY1; ++Y)
		{
			std::memcpy(Target.Data + size_t(Y) * size_t(Target.Stride) + size_t(RectX0) * 4,
				Impl->Colour.data() + size_t(Y - View.Y) * size_t(W) + size_t(RectX0 - View.X), size_t(RectX1 - RectX0) * 4);
		}
		return;
	}
	// Drawn at another share of the resolution: scaled to the view's rectangle, filtered as the engine's upscale is.
	cairo_surface_t* Small = cairo_image_surface_create_for_data(
		reinterpret_cast<unsigned char*>(Impl->Colour.data()), CAIRO_FORMAT_RGB24, W, H, W * 4);
	cairo_surface_t* Picture =
		cairo_image_surface_create_for_data(Target.Data, CAIRO_FORMAT_ARGB32, Target.Width, Target.Height, Target.Stride);
	cairo_t* Cr = cairo_create(Picture);
	cairo_rectangle(Cr, RectX0, RectY0, RectX1 - RectX0, RectY1 - RectY0);
	cairo_clip(Cr);
	cairo_translate(Cr, View.X, View.Y);
	cairo_scale(Cr, double(View.Width) / double(W), double(View.Height) / double(H));
	cairo_set_source_surface(Cr, Small, 0, 0);
	cairo_pattern_set_filter(cairo_get_source(Cr), CAIRO_FILTER_BILINEAR);
	cairo_pattern_set_extend(cairo_get_source(Cr), CAIRO_EXTEND_PAD);
	cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
	cairo_paint(Cr);
	cairo_destroy(Cr);
	cairo_surface_flush(Picture);
	cairo_surface_destroy(Picture);
	cairo_surface_destroy(Small);
}

bool FPainter::DrawViewport(const UGameViewportClient& Client, const FTarget& Target)
{
	GatherViews(Client, Target.Width, Target.Height, Impl->Views);
	if (Impl->Views.IsEmpty())
	{
		return false;
	}
	GatherScene(Client.GetWorld(), Impl->Boxes);
	const FPictureSettings Settings = GetPictureSettings();
	// Views are copied out: drawing one reuses the buffers.
	const TArray<FView> Views = Impl->Views;
	for (const FView& View : Views)
	{
		DrawView(View, Impl->Boxes, Settings, Target);
	}
	return true;
}

void GatherScene(const UWorld* World, TArray<FSceneBox>& OutBoxes)
{
	OutBoxes.Reset();
	if (!World)
	{
		return;
	}
	TArray<UStaticMeshComponent*> Meshes;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		It->GetComponents(Meshes);
		for (const UStaticMeshComponent* Mesh : Meshes)
		{
			const UStaticMesh* StaticMesh = Mesh ? Mesh->GetStaticMesh() : nullptr;
			if (!StaticMesh || !Mesh->IsRegistered() || Mesh->bHiddenInGame)
			{
				continue;
			}
			FSceneBox Box;
			const FTransform& ToWorld = Mesh->GetComponentTransform();
			const FVector Extent = StaticMesh->GetBoxExtent();
			for (int32 I = 0; I < 8; ++I)
			{
				const FVector Local((I & 1) ? Extent.X : -Extent.X, (I & 2) ? Extent.Y : -Extent.Y, (I & 4) ? Extent.Z : -Extent.Z);
				Box.Corners[I] = ToWorld.TransformPosition(Local);
			}
			Box.Colour = DefaultColour;
			if (const UMaterialInterface* Material = Mesh->GetMaterial(0))
			{
				Material->GetVectorParameterValue(ColourParameter, Box.Colour);
			}
			OutBoxes.Add(Box);
		}
	}
}

void GatherViews(const UGameViewportClient& Client, int32 PictureWidth, int32 PictureHeight, TArray<FView>& OutViews)
{
	OutViews.Reset();
	const UGameInstance* GameInstance = Client.GetGameInstance();
	if (!GameInstance)
	{
		return;
	}
	FVector2D ViewportSize;
	Client.GetViewportSize(ViewportSize);
	for (const ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
		const APlayerCameraManager* Camera = Controller ? Controller->PlayerCameraManager.Get() : nullptr;
		if (!Camera)
		{
			continue;
		}
		// The player's rectangle and projection as the engine's projection of points has them
		// (letterboxed when the view keeps its aspect ratio), so what is drawn lands where
		// ProjectWorldToScreen says.
		const FMinimalViewInfo& POV = Camera->GetCameraCacheView();
		double MinX = FMath::TruncToDouble(Player->Origin.X * ViewportSize.X), MinY = FMath::TruncToDouble(Player->Origin.Y * ViewportSize.Y);
		double SizeX = FMath::TruncToDouble(Player->Size.X * ViewportSize.X), SizeY = FMath::TruncToDouble(Player->Size.Y * ViewportSize.Y);
		if (SizeX <= 0.0 || SizeY <= 0.0)
		{
			continue;
		}
		const double AspectRatio = POV.AspectRatio > 0.f ? double(POV.AspectRatio) : SizeX / SizeY;
		double XMultiplier = 1.0, YMultiplier = 1.0;
		if (POV.bConstrainAspectRatio)
		{
			const double RectAspect = SizeX / SizeY;
			if (AspectRatio > RectAspect)
			{
				const double Height = FMath::TruncToDouble(SizeX / AspectRatio);
				MinY += FMath::TruncToDouble((SizeY - Height) * 0.5);
				SizeY = Height;
			}
			else if (AspectRatio < RectAspect)
			{
				const double Width = FMath::TruncToDouble(SizeY * AspectRatio);
				MinX += FMath::TruncToDouble((SizeX - Width) * 0.5);
				SizeX = Width;
			}
			YMultiplier = AspectRatio;
		}
		else
		{
			const EAspectRatioAxisConstraint Constraint = POV.AspectRatioAxisConstraint.Get(Player->AspectRatioAxisConstraint);
			if ((SizeX > SizeY && Constraint == AspectRatio_MajorAxisFOV) || Constraint == AspectRatio_MaintainXFOV)
			{
				YMultiplier = SizeX / SizeY;
			}
			else
			{
				XMultiplier = SizeY / SizeX;
			}
		}
		if (SizeX <= 0.0 || SizeY <= 0.0 || MinX >= PictureWidth || MinY >= PictureHeight)
		{
			continue;
		}
		const double HalfFOV = FMath::DegreesToRadians(FMath::Max(0.001, double(POV.FOV))) * 0.5;
		const double TanHalf = FMath::Tan(FMath::Min(HalfFOV, FMath::DegreesToRadians(89.99)));
		FView View;
		View.Location = POV.Location;
		const FRotationMatrix Axes(POV.Rotation);
		View.Forward = Axes.GetUnitAxis(EAxis::X);
		View.Right = Axes.GetUnitAxis(EAxis::Y);
		View.Up = Axes.GetUnitAxis(EAxis::Z);
		View.ScaleX = XMultiplier / TanHalf;
		View.ScaleY = YMultiplier / TanHalf;
		View.X = int32(MinX);
		View.Y = int32(MinY);
		View.Width = int32(SizeX);
		View.Height = int32(SizeY);
		OutViews.Add(View);
	}
}

FPictureSettings GetPictureSettings()
{
	FPictureSettings Settings;
	if (const IConsoleVariable* ScreenPercentage = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage")))
	{
		const float Value = ScreenPercentage->GetFloat();
		// The engine draws at full resolution for a value that is no share.
		Settings.ScreenPercentage = Value > 0.f ? Value : 100.f;
	}
	if (GEngine && GEngine->DisplayGamma > 0.f)
	{
		Settings.DisplayGamma = GEngine->DisplayGamma;
	}
	return Settings;
}
} // namespace NorvaWorldPicture
